// The synthesiser: score faults named by file and line, pitches, patterns, and rendered sounds
// (lengths, peaks, loops and the Vorbis round trip), including every effect the game ships.
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Measure.h"
#include "Render.h"
#include "Score.h"
#include "Sound.h"

namespace {

const char* kTone = "instrument tone\n  osc sine 1\n  envelope 0.01 0.1 1 0.1\nend\n";

bool parse(const std::string& text, synth::Score& score, std::string& error,
           const std::map<std::string, std::string>& files = {}) {
  auto include = [&files](const std::string& path) -> std::optional<std::string> {
    auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
  return synth::parseScore(text, "song.score", include, score, error);
}

TEST(SynthScoreTest, FaultsNameFileAndLine) {
  struct Case {
    std::string text;
    std::string message;  // expected part of the error
  };
  const std::string tone = kTone;  // lines 1-4
  const Case cases[] = {
      {tone + "note tone C4 0 1\nnote flute C4 1 1\n", "song.score:6: no instrument 'flute'"},
      {tone + "note tone H4 0 1\n", "song.score:5: 'H4' is not a pitch"},
      {tone + "note tone C4 0\n", "song.score:5: note takes"},
      {tone + "note tone C4 0 1 1.5\n", "song.score:5: velocity 1.5 is outside 0..1"},
      {tone + "tempo fast\nnote tone C4 0 1\n", "song.score:5: tempo 'fast' is not a number"},
      {tone + "wobble 3\n", "song.score:5: unknown statement 'wobble'"},
      {"instrument a\n  osc sine 1\n  osc buzz 1\nend\n", "song.score:3: unknown wave 'buzz'"},
      {"instrument a\n  osc sine 1\n", "song.score:2: instrument 'a' has no end"},
      {"instrument a\nend\n", "song.score:2: instrument 'a' has no osc"},
      {tone + "pattern p\n  note tone C4 0 1\n", "pattern 'p' has no end"},
      {tone + "play nothing at 0\n", "song.score:5: no finished pattern 'nothing'"},
      {tone + "pattern p\n  note tone C4 0 1\nend\nplay p at 0 times 3\n", "song.score:8: play with times needs every"},
      {tone + "seq tone 0 1 0.5 C4 D4\n", "song.score:5: seq takes"},
      {tone + "seq tone 0 1 0.5 : C4 X9\n", "song.score:5: 'X9' in seq token 'X9' is not a pitch"},
      {tone + "seq tone 0 1 0.5 : C4 *2\n", "song.score:5: '' in seq token '*2' is not a pitch"},
      {tone + "seq tone 0 1 0.5 : C4+ E4\n", "song.score:5: '' in seq token 'C4+' is not a pitch"},
      {tone + "include missing.txt\n", "song.score:5: cannot read the included file 'missing.txt'"},
      {"include bad.txt\n", "bad.txt:2: unknown instrument statement 'colour'"},
      {tone, "song.score: no notes"},
  };
  const std::map<std::string, std::string> files = {{"bad.txt", "instrument b\n  colour red\nend\n"}};
  for (const Case& c : cases) {
    synth::Score score;
    std::string error;
    EXPECT_FALSE(parse(c.text, score, error, files)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST(SynthScoreTest, Pitches) {
  const std::pair<const char*, float> good[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C-1", 0}, {"64", 64}};
  for (const auto& [token, midi] : good) {
    float value = -1;
    EXPECT_TRUE(synth::parsePitch(token, value)) << token;
    EXPECT_EQ(value, midi) << token;
  }
  for (const char* bad : {"", "H2", "C", "c4", "C#", "G9x", "200", "E#b4", "C4-", "C-"}) {
    float value = -1;
    EXPECT_FALSE(synth::parsePitch(bad, value)) << bad;
  }
}

TEST(SynthScoreTest, SequencesPatternsAndPlays) {
  const std::string text = std::string(kTone) +
                           "tempo 90  # comments follow a space\n"
                           "seq tone 1 0.5 0.6 : C4 - E4+G4*2 A4\n"
                           "pattern riff\n  note tone C5 0 1 0.5\n  note tone D5 2 1\nend\n"
                           "play riff at 8 times 2 every 4 transpose -12\n";
  synth::Score score;
  std::string error;
  ASSERT_TRUE(parse(text, score, error)) << error;
  EXPECT_EQ(score.tempo, 90.0);
  struct Expected {
    float pitch;
    double start;
    double length;
    float velocity;
  };
  const Expected expected[] = {
      {60, 1.0, 0.5, 0.6}, {64, 2.0, 1.0, 0.6}, {67, 2.0, 1.0, 0.6}, {69, 3.0, 0.5, 0.6},
      {60 - 12 + 12, 8.0, 1.0, 0.5}, {62, 10.0, 1.0, 0.8}, {60, 12.0, 1.0, 0.5}, {62, 14.0, 1.0, 0.8},
  };
  ASSERT_EQ(score.notes.size(), std::size(expected));
  for (std::size_t i = 0; i < score.notes.size(); ++i) {
    EXPECT_EQ(score.notes[i].pitch, expected[i].pitch) << i;
    EXPECT_DOUBLE_EQ(score.notes[i].start, expected[i].start) << i;
    EXPECT_DOUBLE_EQ(score.notes[i].length, expected[i].length) << i;
    EXPECT_FLOAT_EQ(score.notes[i].velocity, expected[i].velocity) << i;
  }
}

synth::Score toneScore(const std::string& extra) {
  synth::Score score;
  std::string error;
  EXPECT_TRUE(parse(std::string(kTone) + extra, score, error)) << error;
  return score;
}

TEST(SynthRenderTest, OneShotEndsWhenItsSoundHasFaded) {
  // 0.5 s held, 0.1 s release at 120 bpm: a little over 0.6 s once faded.
  synth::Score score = toneScore("note tone A4 0 1 0.5\n");
  synth::Sound sound = synth::render(score);
  EXPECT_NEAR(sound.seconds(), 0.605, 0.01);
  synth::Levels levels = synth::measure(sound);
  EXPECT_NEAR(levels.peakDb, 20 * std::log10(0.5 * std::cos(M_PI / 4)), 0.2);  // centre pan
  EXPECT_LT(levels.trebleShare, 0.001);                                       // a pure 440 Hz tone
}

TEST(SynthRenderTest, NormalisingMeetsTheTargetUnderTheCeiling) {
  struct Case {
    const char* line;
    double rms;  // expected dBFS, or 0 when the ceiling decides
    double peak; // expected dBFS
  };
  // A held sine peaks 3 dB above its RMS (a little more with its attack and release).
  const Case cases[] = {
      {"normalize rms -20\n", -20.0, -17.0},
      {"normalize peak -6\n", -9.0, -6.0},
      {"normalize rms -2\n", 0.0, -1.0},  // -2 dBFS RMS would need a +1 dBFS peak
      {"normalize rms -3\nceiling -10\n", 0.0, -10.0},
  };
  for (const Case& c : cases) {
    synth::Score score = toneScore(std::string(c.line) + "note tone A4 0 4 0.5\n");
    synth::Sound sound = synth::render(score);
    synth::normalize(sound, score);
    synth::Levels levels = synth::measure(sound);
    if (c.rms != 0.0) {
      EXPECT_NEAR(levels.rmsDb, c.rms, 0.3) << c.line;  // the attack and release sit lower
    }
    EXPECT_NEAR(levels.peakDb, c.peak, 0.3) << c.line;
  }
}

TEST(SynthRenderTest, ALoopIsExactlyItsLengthAndWrapsItsTail) {
  // A note held across the end: what sounds past beat 4 must come back at the start.
  synth::Score score = toneScore("tempo 120\nlength 4\nloop\nnote tone A4 3 2 0.5\n");
  synth::Sound sound = synth::render(score);
  EXPECT_EQ(sound.frames(), 2U * 44100U);  // 4 beats at 120 bpm
  double start = 0.0;
  for (std::size_t f = 0; f < 4410; ++f) start = std::max(start, static_cast<double>(std::fabs(sound.samples[f * 2])));
  EXPECT_GT(start, 0.3);  // the held note is still sounding in the first 0.1 s
  EXPECT_LT(synth::measure(sound).seamJump, 1.0);
}

TEST(SynthRenderTest, VorbisRoundTripKeepsLengthAndLevel) {
  synth::Score score = toneScore("normalize rms -20\nlength 8\nloop\nnote tone E4 0 8 0.5\nnote tone B4 2 4 0.4\n");
  synth::Sound sound = synth::render(score);
  synth::normalize(sound, score);
  std::string error;
  std::vector<std::uint8_t> ogg = synth::encodeOgg(sound, 0.4F, error);
  ASSERT_FALSE(ogg.empty()) << error;
  synth::Sound decoded;
  ASSERT_TRUE(synth::decodeSound(ogg, "tone.ogg", decoded, error)) << error;
  EXPECT_EQ(decoded.frames(), sound.frames());
  EXPECT_EQ(decoded.channels, 2);
  EXPECT_NEAR(synth::measure(decoded).rmsDb, -20.0, 0.3);

  synth::Sound wav;
  ASSERT_TRUE(synth::decodeSound(synth::encodeWav(sound), "tone.wav", wav, error)) << error;
  EXPECT_EQ(wav.frames(), sound.frames());
  EXPECT_NEAR(synth::measure(wav).peakDb, synth::measure(sound).peakDb, 0.01);
}

// The comparison the music's encoding is judged by: a copy at half the amplitude is 6 dB down in
// level, in every band and in SNR; a shorter copy, or one at another rate, is told apart.
TEST(SynthMeasureTest, CompareFindsLevelNoiseAndLength) {
  synth::Score score;
  std::string error;
  ASSERT_TRUE(parse(std::string(kTone) + "length 4\nnote tone A4 0 2 1\nnote tone A2 1 2 1\n", score, error)) << error;
  const synth::Sound source = synth::render(score);
  synth::Difference same;
  ASSERT_TRUE(synth::compare(source, source, same, error)) << error;
  EXPECT_EQ(same.lengthMs, 0.0);
  EXPECT_EQ(same.rmsDb, 0.0);
  EXPECT_GT(same.snrDb, 100.0);
  EXPECT_EQ(same.worstBandLevelDb, 0.0);

  synth::Sound half = source;
  for (float& sample : half.samples) sample *= 0.5F;
  half.samples.resize(half.samples.size() - static_cast<std::size_t>(half.rate / 10) * 2);  // 100 ms shorter
  synth::Difference quieter;
  ASSERT_TRUE(synth::compare(source, half, quieter, error)) << error;
  EXPECT_NEAR(quieter.lengthMs, -100.0, 0.1);
  EXPECT_NEAR(quieter.snrDb, 6.0, 0.3);
  EXPECT_NEAR(quieter.worstBandLevelDb, 6.0, 0.3);
  EXPECT_NEAR(quieter.worstBandSnrDb, 6.0, 0.3);

  synth::Sound otherRate = source;
  otherRate.rate = 48000;
  EXPECT_FALSE(synth::compare(source, otherRate, quieter, error));
}

TEST(SynthRenderTest, AFileThatCannotBeWrittenIsReported) {
  // /dev/full takes the open and refuses the bytes once they are flushed.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  std::string error;
  EXPECT_FALSE(synth::writeFile("/dev/full", std::vector<std::uint8_t>(64, 1), error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}

// Every effect the game ships, rendered as the build renders it.
TEST(SynthContentTest, EffectsAreShortAndUnderTheCeiling) {
  const std::filesystem::path folder = std::filesystem::path(TINTARO_SOURCE_DIR) / "content/sounds/effects";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".score") continue;
    synth::Score score;
    std::string error;
    ASSERT_TRUE(synth::parseScoreFile(entry.path().string(), score, error)) << error;
    synth::Sound sound = synth::render(score);
    synth::normalize(sound, score);
    synth::Levels levels = synth::measure(sound);
    const std::string name = entry.path().stem().string();
    EXPECT_GE(levels.seconds, 0.05) << name;
    EXPECT_LE(levels.seconds, 1.5) << name;
    EXPECT_LE(levels.peakDb, -1.0) << name;
    EXPECT_GT(levels.windowDb, -30.0) << name;   // clearly audible
    EXPECT_LT(levels.trebleShare, 0.1) << name;  // soft, not hissy
    ++checked;
  }
  EXPECT_EQ(checked, 12);  // the game's twelve effect names
}

}  // namespace
