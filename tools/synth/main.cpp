// tintaro-synth: renders the game's effect patches and music scores to WAV or OGG, and measures
// sound files.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "Measure.h"
#include "Render.h"
#include "Score.h"
#include "Sound.h"
#include "platform/base/Log.h"

namespace {

constexpr float kOggQuality = 0.4F;  // default Vorbis VBR quality, about 128 kbit/s for stereo

const char* kHelp =
    "usage: tintaro-synth SCORE OUTPUT [--quality Q]\n"
    "                                         render a patch or score to OUTPUT (.wav or .ogg);\n"
    "                                         Q is the Vorbis quality, -0.1..1 (default 0.4)\n"
    "       tintaro-synth --check SCORE...    parse only; report the first fault of each file\n"
    "       tintaro-synth --measure FILE...   print length, peak, RMS, loudest 100 ms, treble share\n"
    "                                         and loop seam of WAV or OGG files\n"
    "       tintaro-synth --compare SOURCE FILE...  how far each decoded FILE lies from SOURCE: length,\n"
    "                                         level, SNR, and the worst octave band's level and SNR\n"
    "       tintaro-synth --help\n"
    "\n"
    "Scores are text: instruments (oscillators, envelope, filters) and their notes; see\n"
    "tools/synth/Score.h for the statements. Faults name the file and line.\n";

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Encodes as Vorbis; the codec can overshoot the peak a little, so the result is decoded,
// checked against the ceiling, and encoded again a little lower when it passed it.
bool writeOgg(const std::string& path, synth::Sound sound, float ceiling, float quality, std::string& error) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::vector<std::uint8_t> bytes = synth::encodeOgg(sound, quality, error);
    if (bytes.empty()) return false;
    synth::Sound decoded;
    if (!synth::decodeSound(bytes, path, decoded, error)) return false;
    double over = synth::measure(decoded).peakDb - ceiling;
    if (over <= 0.0) return synth::writeFile(path, bytes, error);
    auto gain = static_cast<float>(std::pow(10.0, -(over + 0.05) / 20.0));
    for (float& sample : sound.samples) sample *= gain;
  }
  error = path + ": cannot keep the encoded peak under the ceiling";
  return false;
}

int renderFile(const std::string& scorePath, const std::string& outPath, float quality) {
  synth::Score score;
  std::string error;
  if (!synth::parseScoreFile(scorePath, score, error)) {
    platform::logError(error);
    return 1;
  }
  synth::Sound sound = synth::render(score);
  synth::normalize(sound, score);
  bool ok = false;
  if (endsWith(outPath, ".ogg")) {
    ok = writeOgg(outPath, sound, score.ceiling, quality, error);
  } else if (endsWith(outPath, ".wav")) {
    ok = synth::writeFile(outPath, synth::encodeWav(sound), error);
  } else {
    error = outPath + ": the output must end in .wav or .ogg";
  }
  if (!ok) {
    platform::logError(error);
    return 1;
  }
  return 0;
}

int measureFiles(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    synth::Sound sound;
    std::string error;
    if (!synth::readSoundFile(path, sound, error)) {
      platform::logError(error);
      status = 1;
      continue;
    }
    std::printf("%s  %s\n", synth::describe(synth::measure(sound)).c_str(), path.c_str());
  }
  return status;
}

int compareFiles(const std::vector<std::string>& paths) {
  if (paths.size() < 2) {
    platform::logError("--compare needs a SOURCE and at least one FILE");
    return 2;
  }
  synth::Sound source;
  std::string error;
  if (!synth::readSoundFile(paths[0], source, error)) {
    platform::logError(error);
    return 1;
  }
  int status = 0;
  for (std::size_t i = 1; i < paths.size(); ++i) {
    synth::Sound copy;
    synth::Difference difference;
    if (!synth::readSoundFile(paths[i], copy, error) || !synth::compare(source, copy, difference, error)) {
      platform::logError(paths[i], ": ", error);
      status = 1;
      continue;
    }
    std::printf("%s  %s\n", synth::describe(difference).c_str(), paths[i].c_str());
  }
  return status;
}

int checkFiles(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    synth::Score score;
    std::string error;
    if (!synth::parseScoreFile(path, score, error)) {
      platform::logError(error);
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kHelp, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "--measure") return measureFiles(rest);
  if (args[0] == "--check") return checkFiles(rest);
  if (args[0] == "--compare") return compareFiles(rest);
  float quality = kOggQuality;
  if (args.size() == 4 && args[2] == "--quality") {
    char* end = nullptr;
    quality = std::strtof(args[3].c_str(), &end);
    if (*end != '\0' || !(quality >= -0.1F && quality <= 1.0F)) {
      std::fprintf(stderr, "tintaro-synth: --quality %s is not a number from -0.1 to 1\n", args[3].c_str());
      return 2;
    }
    args.resize(2);
  }
  if (args.size() == 2 && args[0].rfind("--", 0) != 0) return renderFile(args[0], args[1], quality);
  std::fprintf(stderr, "tintaro-synth: unexpected arguments\n%s", kHelp);
  return 2;
}
