// Peak, RMS, loudest window, treble share and loop seam of a sound; the difference of a decoded
// copy from its source.
#include "Measure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Biquad.h"

namespace synth {

// Computes level figures for one sound and the differences between a sound and its copy. measure
// walks the frames to collect power, treble and seam figures, and compare uses it for overall
// loudness before adding its own sample-by-sample and per-band ratios. The describe functions
// format either result as one line. Amplitudes become decibels with a floor of -200, so silence
// does not reach the logarithm of zero.
double toDecibels(double linear) { return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0; }

Levels measure(const Sound& sound) {
  Levels levels;
  const std::size_t frames = sound.frames();
  const auto channels = static_cast<std::size_t>(std::max(sound.channels, 1));
  levels.seconds = sound.seconds();
  // An empty sound keeps the default levels apart from its length; going on would divide by zero
  // frames.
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
    // Treble and total energy are both taken from the channel mix, so their ratio compares like
    // with like.
    double h = high.process(static_cast<float>(mid));
    treble += h * h;
    all += mid * mid;
  }
  levels.peakDb = toDecibels(peak);
  levels.rmsDb = toDecibels(std::sqrt(total / static_cast<double>(frames)));
  levels.trebleShare = all > 0.0 ? treble / all : 0.0;

  // A tenth of a second, or the whole sound if it is shorter: 4800 frames at a rate of 48000.
  const std::size_t window = std::min<std::size_t>(frames, static_cast<std::size_t>(sound.rate / 10));
  double sum = 0.0;
  double loudest = 0.0;
  for (std::size_t f = 0; f < frames; ++f) {
    sum += power[f];
    // Keeps a running sum instead of adding up each window again: with 4800 frames, frame 4800
    // drops frame 0. Sums count only once the window is full.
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
  // A sound with no steps at all, such as a single frame or a constant level, reports 0 instead of
  // dividing by zero.
  levels.seamJump = steepest > 0.0 ? seam / steepest : 0.0;
  return levels;
}

namespace {

// Energy of the channel mix of `sound`, and of `sound` minus `other`, within one band.
struct BandEnergy {
  double signal = 0.0;
  double difference = 0.0;
  double copy = 0.0;
};

// A high-pass at the lower edge followed by a low-pass at the upper edge leaves the band.
// Reference, copy and difference each need their own pair because the filters carry history.
// Channels are summed, not averaged; the factor cancels in the ratios. Both sounds must hold at
// least the given number of frames.
BandEnergy bandEnergy(const Sound& reference, const Sound& copy, std::size_t frames, double low, double high) {
  BandEnergy out;
  const auto channels = static_cast<std::size_t>(reference.channels);
  Biquad refLow;
  Biquad refHigh;
  Biquad copyLow;
  Biquad copyHigh;
  Biquad diffLow;
  Biquad diffHigh;
  for (Biquad* filter : {&refLow, &copyLow, &diffLow}) filter->highpass(low, 0.707, reference.rate);
  for (Biquad* filter : {&refHigh, &copyHigh, &diffHigh}) filter->lowpass(high, 0.707, reference.rate);
  for (std::size_t f = 0; f < frames; ++f) {
    float r = 0.0F;
    float c = 0.0F;
    for (std::size_t ch = 0; ch < channels; ++ch) {
      r += reference.samples[f * channels + ch];
      c += copy.samples[f * channels + ch];
    }
    const double br = refHigh.process(refLow.process(r));
    const double bc = copyHigh.process(copyLow.process(c));
    const double bd = diffHigh.process(diffLow.process(r - c));
    out.signal += br * br;
    out.copy += bc * bc;
    out.difference += bd * bd;
  }
  return out;
}

// Takes energies, hence 10 rather than 20 times the logarithm: 100 to 1 is 20 dB. The tiny floors
// keep zero energy finite.
double ratioDb(double num, double den) { return 10.0 * std::log10(std::max(num, 1e-30) / std::max(den, 1e-30)); }

}  // namespace

bool compare(const Sound& reference, const Sound& copy, Difference& out, std::string& error) {
  if (reference.rate != copy.rate || reference.channels != copy.channels || reference.channels <= 0) {
    error = "the two sounds differ in rate or channels";
    return false;
  }
  out = Difference{};
  // Sample comparisons cover only the shared length, while the length and RMS differences use both
  // sounds in full.
  const std::size_t frames = std::min(reference.frames(), copy.frames());
  // Positive when the copy is longer: 480 extra frames at 48000 give +10 ms.
  out.lengthMs = (static_cast<double>(copy.frames()) - static_cast<double>(reference.frames())) * 1000.0 / reference.rate;
  out.rmsDb = measure(copy).rmsDb - measure(reference).rmsDb;
  double signal = 0.0;
  double noise = 0.0;
  const std::size_t samples = frames * static_cast<std::size_t>(reference.channels);
  for (std::size_t i = 0; i < samples; ++i) {
    const double d = static_cast<double>(reference.samples[i]) - copy.samples[i];
    signal += static_cast<double>(reference.samples[i]) * reference.samples[i];
    noise += d * d;
  }
  out.snrDb = ratioDb(signal, noise);
  std::vector<BandEnergy> bands;
  double total = 0.0;
  // Nine octave bands, from 62.5 doubling to 16000. Edges lie a factor of √2 either side of the
  // centre, so neighbouring bands meet.
  for (double centre = 62.5; centre <= 16000.0; centre *= 2.0) {
    bands.push_back(bandEnergy(reference, copy, frames, centre / std::sqrt(2.0), centre * std::sqrt(2.0)));
    total += bands.back().signal;
  }
  // Starts high so the minimum can lower it, which also caps the reported value at 200 dB.
  out.worstBandSnrDb = 200.0;
  for (const BandEnergy& band : bands) {
    // Bands holding under a thousandth of the summed band energy are skipped, as small errors
    // there would dominate the worst figures.
    if (band.signal < total * 1e-3) continue;
    // The absolute value makes a band that got louder count the same as one that got quieter.
    out.worstBandLevelDb = std::max(out.worstBandLevelDb, std::fabs(ratioDb(band.copy, band.signal)));
    out.worstBandSnrDb = std::min(out.worstBandSnrDb, ratioDb(band.signal, band.difference));
  }
  return true;
}

std::string describe(const Difference& difference) {
  char line[200];
  // snprintf cuts an overlong line at the buffer's end instead of writing past it.
  std::snprintf(line, sizeof line, "length %+.1f ms  rms %+.2f dB  snr %5.1f dB  worst band level %.2f dB  worst band snr %5.1f dB",
                difference.lengthMs, difference.rmsDb, difference.snrDb, difference.worstBandLevelDb, difference.worstBandSnrDb);
  return line;
}

std::string describe(const Levels& levels) {
  char line[200];
  std::snprintf(line, sizeof line, "%6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  window %6.1f dBFS  treble %4.1f%%  seam %.2f",
                levels.seconds, levels.peakDb, levels.rmsDb, levels.windowDb, levels.trebleShare * 100.0, levels.seamJump);
  return line;
}

}  // namespace synth
