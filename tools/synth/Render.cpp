// The voices (oscillators, envelope, filters, glide, vibrato), the ping-pong echo, the loop wrap,
// the fade of a one-shot's end and the normalisation.
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Biquad.h"
#include "Measure.h"

namespace synth {
namespace {

// Notes are synthesised one at a time and added into one interleaved stereo float buffer, which
// `render` sizes beforehand from the latest note end plus the echo tail. The echo then runs over
// the whole mix, so it must follow the last note and come before the end is treated. A looping
// score has its overhang folded back onto its start, while a one-shot is cut and faded.
// `normalize` is a separate step for the finished sound, because its gain depends on levels
// measured over the whole of it.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSilence = 1e-4;  // -80 dBFS: where a one-shot counts as faded

// Band-limiting correction for the jumps of saw and square waves (polyBLEP), so they stay clean.
double blep(double phase, double step) {
  // `t` runs from 0 to 1 over the sample after a jump and from -1 to 0 over the one before it. At
  // the wrap of a saw the correction is -1 just after and near +1 just before, so both sides meet
  // at 0 instead of leaping from 1 to -1.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double wave(Wave kind, double phase, double step, std::uint32_t& noise) {
  switch (kind) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw:
      return 2.0 * phase - 1.0 - blep(phase, step);
    case Wave::Square: {
      // A square jumps twice a cycle: up at phase 0 and down at 0.5. The phase shifted by half a
      // cycle puts the second jump at 0, where `blep` expects it, and the minus sign turns the
      // correction round for the fall.
      double half = std::fmod(phase + 0.5, 1.0);
      return (phase < 0.5 ? 1.0 : -1.0) + blep(phase, step) - blep(half, step);
    }
    case Wave::Noise:
      noise = noise * 1664525U + 1013904223U;
      // The top 24 bits give 0..16777215, which maps to -1 up to just under 1.
      return static_cast<double>(noise >> 8U) / 8388608.0 - 1.0;
  }
  return 0.0;
}

// The amplitude envelope at `t` seconds into a note held for `held` seconds.
double envelope(const Instrument& in, double t, double held) {
  auto hold = [&in](double at) {
    if (at < in.attack) return at / in.attack;
    // With a third of the decay as time constant, about 5 % of the drop to the sustain level
    // remains once `decay` seconds have passed. The floor keeps a decay of 0 from dividing by
    // zero.
    double tau = std::max(in.decay / 3.0, 1e-4);
    return in.sustain + (1.0 - in.sustain) * std::exp(-(at - in.attack) / tau);
  };
  if (t < held) return hold(t);
  if (in.release <= 0.0F) return 0.0;
  double left = 1.0 - (t - held) / in.release;
  // The release starts from the level reached at `held`, so a note let go during its attack does
  // not jump. Halfway through, the square leaves a quarter of that level.
  return left <= 0.0 ? 0.0 : hold(held) * left * left;
}

void renderNote(const Score& score, const Note& note, std::size_t index, std::vector<float>& out, std::size_t frames) {
  const Instrument& in = score.instruments[static_cast<std::size_t>(note.instrument)];
  const double held = note.length * score.secondsPerBeat();
  const double seconds = held + in.release;
  const auto first = static_cast<std::size_t>(std::llround(note.start * score.secondsPerBeat() * kRate));
  const auto count = static_cast<std::size_t>(seconds * kRate);
  const double base = 440.0 * std::pow(2.0, (note.pitch - 69.0) / 12.0);
  // Cosine and sine keep the summed power constant across the pan range: -1 gives 1 and 0, the
  // centre about 0.707 on both sides.
  const double left = std::cos((in.pan + 1.0) * kPi / 4.0) * in.gain * note.velocity;
  const double right = std::sin((in.pan + 1.0) * kPi / 4.0) * in.gain * note.velocity;

  std::vector<double> phases(in.oscillators.size(), 0.0);
  // The note's index goes into the seed, so noise notes differ from one another while a repeated
  // render gives the same samples.
  std::uint32_t noise = 0x9E3779B9U ^ static_cast<std::uint32_t>(index * 2654435761U);
  Biquad low;
  Biquad high;
  if (in.highpass > 0.0F) high.highpass(in.highpass, 0.707, kRate);
  if (in.lowpass > 0.0F) low.lowpass(in.lowpass, in.resonance, kRate);
  for (std::size_t i = 0; i < count && first + i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (in.lowpass > 0.0F && in.lowpassTo > 0.0F && i % 16 == 0) {
      double k = std::min(t / in.lowpassTime, 1.0);
      // The cutoff moves by equal ratios in equal times: a sweep from 400 to 1600 Hz passes 800 Hz
      // halfway. It is recomputed every 16 samples to save work.
      low.lowpass(in.lowpass * std::pow(in.lowpassTo / in.lowpass, k), in.resonance, kRate);
    }
    double ratio = 1.0;
    if (in.pitchTime > 0.0F && t < in.pitchTime) ratio = std::pow(in.pitchFrom, 1.0 - t / in.pitchTime);
    if (in.vibratoDepth > 0.0F) {
      double onset = std::min(t / 0.3, 1.0);
      ratio *= std::pow(2.0, onset * in.vibratoDepth * std::sin(2.0 * kPi * in.vibratoRate * t) / 12.0);
    }
    double sample = 0.0;
    for (std::size_t o = 0; o < in.oscillators.size(); ++o) {
      const Oscillator& osc = in.oscillators[o];
      double hertz = base * ratio * osc.ratio * std::pow(2.0, osc.detuneCents / 1200.0);
      // The cap at half the sample rate also means that one subtraction is enough to wrap the
      // phase below. Phases are accumulated, not computed from `t`, so glide and vibrato bend the
      // pitch without a jump in the wave.
      double step = std::min(hertz / kRate, 0.5);
      double level = osc.level;
      if (osc.decay > 0.0F) level *= std::exp(-t / osc.decay);
      sample += level * wave(osc.wave, phases[o], step, noise);
      phases[o] += step;
      if (phases[o] >= 1.0) phases[o] -= 1.0;
    }
    auto value = static_cast<float>(sample * envelope(in, t, held));
    if (in.highpass > 0.0F) value = high.process(value);
    if (in.lowpass > 0.0F) value = low.process(value);
    std::size_t at = (first + i) * 2;
    out[at] += static_cast<float>(value * left);
    out[at + 1] += static_cast<float>(value * right);
  }
}

// A ping-pong echo: the mid signal bounces left, right, left..., each repeat softened by a
// gentle low-pass and lowered by the feedback.
void echo(const Score& score, std::vector<float>& samples) {
  if (score.echoMix <= 0.0F || score.echoBeats <= 0.0) return;
  const auto delay = static_cast<std::size_t>(score.echoBeats * score.secondsPerBeat() * kRate);
  const std::size_t frames = samples.size() / 2;
  std::vector<float> bounceLeft(frames, 0.0F);
  std::vector<float> bounceRight(frames, 0.0F);
  Biquad soften;
  soften.lowpass(3500.0, 0.6, kRate);
  for (std::size_t n = delay; n < frames; ++n) {
    float mid = 0.5F * (samples[(n - delay) * 2] + samples[(n - delay) * 2 + 1]);
    // The two lines feed each other: the mid signal appears left after one delay, right after two
    // at `echoFeedback`, and left again after three at its square. Mixing waits for the second
    // loop, since doing it here would feed the echo back through `samples`.
    bounceLeft[n] = soften.process(mid + score.echoFeedback * bounceRight[n - delay]);
    bounceRight[n] = score.echoFeedback * bounceLeft[n - delay];
  }
  for (std::size_t n = 0; n < frames; ++n) {
    samples[n * 2] += score.echoMix * bounceLeft[n];
    samples[n * 2 + 1] += score.echoMix * bounceRight[n];
  }
}

double echoTailSeconds(const Score& score) {
  if (score.echoMix <= 0.0F || score.echoBeats <= 0.0) return 0.0;
  // Solves feedback^n = `kSilence` for n: a feedback of 0.5 needs about 13.3 repeats. It must stay
  // below 1, where the logarithm would reach 0; the parser allows at most 0.9.
  double repeats = score.echoFeedback > 0.0F ? std::log(kSilence) / std::log(score.echoFeedback) : 1.0;
  return (repeats + 2.0) * score.echoBeats * score.secondsPerBeat();
}

}  // namespace

Sound render(const Score& score) {
  double end = 0.0;
  for (const Note& note : score.notes) {
    const Instrument& in = score.instruments[static_cast<std::size_t>(note.instrument)];
    end = std::max(end, (note.start + note.length) * score.secondsPerBeat() + in.release);
  }
  const double body = score.length > 0.0 ? score.length * score.secondsPerBeat() : end;
  const double span = std::max(end, body) + echoTailSeconds(score);
  const auto frames = static_cast<std::size_t>(std::ceil(span * kRate)) + 1;

  Sound sound;
  sound.rate = kRate;
  sound.channels = 2;
  sound.samples.assign(frames * 2, 0.0F);
  for (std::size_t i = 0; i < score.notes.size(); ++i) renderNote(score, score.notes[i], i, sound.samples, frames);
  echo(score, sound.samples);

  const auto bodyFrames = static_cast<std::size_t>(std::llround(body * kRate));
  if (score.loop) {
    // Whatever sounds past the end belongs to the start of the next time round.
    for (std::size_t n = bodyFrames; n < frames; ++n) {
      // The modulo lets a tail longer than the loop wrap several times: in a loop of 100 frames,
      // frame 250 is added to frame 50.
      std::size_t to = n % bodyFrames;
      sound.samples[to * 2] += sound.samples[n * 2];
      sound.samples[to * 2 + 1] += sound.samples[n * 2 + 1];
    }
    sound.samples.resize(bodyFrames * 2);
    return sound;
  }
  std::size_t last = 0;
  for (std::size_t n = 0; n < frames; ++n) {
    if (std::fabs(sound.samples[n * 2]) > kSilence || std::fabs(sound.samples[n * 2 + 1]) > kSilence) last = n;
  }
  std::size_t keep = score.length > 0.0 ? bodyFrames : last + kRate / 200;
  keep = std::min(keep, frames);
  sound.samples.resize(keep * 2);
  // A fade so a one-shot never ends on a click: 5 ms after a natural fade, longer (up to 0.15 s, a
  // quarter of the sound) when `length` cuts the sound short.
  const std::size_t fade = score.length > 0.0 ? std::min<std::size_t>(keep / 4, kRate * 15 / 100)
                                              : std::min<std::size_t>(keep, kRate / 200);
  for (std::size_t i = 0; i < fade; ++i) {
    // `i` counts back from the end, so the last frame is multiplied by exactly 0 and the gain
    // rises smoothly towards the start of the fade.
    auto k = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade)));
    std::size_t n = keep - 1 - i;
    sound.samples[n * 2] *= k;
    sound.samples[n * 2 + 1] *= k;
  }
  return sound;
}

float normalize(Sound& sound, const Score& score) {
  Levels levels = measure(sound);
  double gainDb = 0.0;
  switch (score.normalize) {
    case Normalize::None:
      break;
    case Normalize::Rms:
      gainDb = score.level - levels.rmsDb;
      break;
    case Normalize::Window:
      gainDb = score.level - levels.windowDb;
      break;
    case Normalize::Peak:
      gainDb = score.level - levels.peakDb;
      break;
  }
  // The ceiling outranks the target and applies with `Normalize::None` too. A target of -14 dB for
  // an RMS of -20 asks for +6 dB, but a peak of -3 under a ceiling of -1 allows only +2, a gain of
  // about 1.26.
  gainDb = std::min(gainDb, score.ceiling - levels.peakDb);
  auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  for (float& sample : sound.samples) sample *= gain;
  return gain;
}

}  // namespace synth
