// A second-order filter section (the usual audio-cookbook low- and high-pass), used by the voices
// and by the treble measurement.
#pragma once

#include <cmath>

namespace synth {

// Filters a signal one sample at a time, combining the new input with the last two inputs and
// outputs. Until lowpass or highpass is called, samples pass through unchanged. Setting
// coefficients keeps the history, so each separate signal needs its own instance.
class Biquad {
 public:
  void lowpass(double hertz, double q, double rate) { set(hertz, q, rate, false); }
  void highpass(double hertz, double q, double rate) { set(hertz, q, rate, true); }

  float process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  void set(double hertz, double q, double rate, bool high) {
    const double pi = 3.14159265358979323846;
    // Caps the cutoff below half the rate: at 44100, a request for 22627 Hz becomes 19845 Hz.
    double w = 2.0 * pi * std::fmin(hertz, rate * 0.45) / rate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    double a0 = 1.0 + alpha;
    double side = high ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
    b0_ = side / a0;
    b1_ = (high ? -(1.0 + c) : (1.0 - c)) / a0;
    b2_ = side / a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
  }

  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace synth
