// Peak, RMS, loudest window, treble share and loop seam of a sound.
#include "Measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Biquad.h"

namespace synth {

double toDecibels(double linear) { return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0; }

Levels measure(const Sound& sound) {
  Levels levels;
  const std::size_t frames = sound.frames();
  const auto channels = static_cast<std::size_t>(std::max(sound.channels, 1));
  levels.seconds = sound.seconds();
  if (frames == 0) return levels;

  double peak = 0.0;
  double total = 0.0;
  double treble = 0.0;
  double all = 0.0;
  Biquad high;
  high.highpass(5000.0, 0.707, sound.rate);
  std::vector<double> power(frames, 0.0);  // mean square of each frame over its channels
  for (std::size_t f = 0; f < frames; ++f) {
    double mid = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
      double s = sound.samples[f * channels + c];
      peak = std::max(peak, std::fabs(s));
      power[f] += s * s / static_cast<double>(channels);
      mid += s / static_cast<double>(channels);
    }
    total += power[f];
    double h = high.process(static_cast<float>(mid));
    treble += h * h;
    all += mid * mid;
  }
  levels.peakDb = toDecibels(peak);
  levels.rmsDb = toDecibels(std::sqrt(total / static_cast<double>(frames)));
  levels.trebleShare = all > 0.0 ? treble / all : 0.0;

  const std::size_t window = std::min<std::size_t>(frames, static_cast<std::size_t>(sound.rate / 10));
  double sum = 0.0;
  double loudest = 0.0;
  for (std::size_t f = 0; f < frames; ++f) {
    sum += power[f];
    if (f >= window) sum -= power[f - window];
    if (f + 1 >= window) loudest = std::max(loudest, sum);
  }
  levels.windowDb = toDecibels(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));

  // The step from the last frame to the first, against the largest step between neighbours
  // inside the sound: at most 1 means the seam is no rougher than the music itself.
  double seam = 0.0;
  double steepest = 0.0;
  for (std::size_t c = 0; c < channels; ++c) {
    seam = std::max(seam, static_cast<double>(std::fabs(sound.samples[(frames - 1) * channels + c] - sound.samples[c])));
    for (std::size_t f = 1; f < frames; ++f) {
      steepest = std::max(steepest, static_cast<double>(std::fabs(sound.samples[f * channels + c] - sound.samples[(f - 1) * channels + c])));
    }
  }
  levels.seamJump = steepest > 0.0 ? seam / steepest : 0.0;
  return levels;
}

std::string describe(const Levels& levels) {
  char line[200];
  std::snprintf(line, sizeof line, "%6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  window %6.1f dBFS  treble %4.1f%%  seam %.2f",
                levels.seconds, levels.peakDb, levels.rmsDb, levels.windowDb, levels.trebleShare * 100.0, levels.seamJump);
  return line;
}

}  // namespace synth
