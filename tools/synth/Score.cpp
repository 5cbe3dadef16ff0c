// The score parser: line by line, every fault reported with its file and line.
#include "Score.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace synth {
namespace {

// A comment starts with "#" at the start of a line or after a space, so "F#4" stays a pitch.
std::string withoutComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The preceding character decides, which is why the marker has to be looked for before the
    // line is split into words.
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(withoutComment(line));
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

bool toNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  // `stod` stops quietly at the first character it cannot use, so the length check is what refuses
  // "12abc". Infinity and NaN are refused here as well, which lets the range checks in `number`
  // rely on plain comparisons.
  return used == text.size() && std::isfinite(out);
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // The slash is kept so that a file name can be appended directly: "songs/a" gives "songs/", and
  // a bare name gives an empty prefix.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A state machine over lines. `instrument_` is set while an instrument block is open and
// `pattern_` is non-empty while a pattern is; the two are never open together. `parse` splits a
// line into words, `statement` sends them to the handler for the current state, and a handler
// returns false through `fail`. That false travels up through all callers, so parsing stops at the
// first fault and its message is the one kept.
class Parser {
 public:
  Parser(Score& score, const IncludeReader& include) : score_(score), include_(include) {}

  bool parse(const std::string& text, const std::string& file, int depth) {
    // The outermost file has depth 0. The limit also ends a file that includes itself, which would
    // otherwise recurse without end.
    if (depth > 8) return fail(file, 0, "includes nest too deeply");
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      // Set anew for each line, because an include handled in between moves both members to the
      // other file, and `fail` reads its position from them.
      file_ = file;
      line_ = number;
      std::vector<std::string> w = words(line);
      if (w.empty()) continue;
      // Inside an open block this test fails and "include" goes on to `statement`, which refuses
      // it as an unknown or misplaced word.
      if (w[0] == "include" && instrument_ == nullptr && pattern_.empty()) {
        if (w.size() != 2) return fail("include takes one file name");
        // The path is relative to the including file, not to the working directory: "b" included
        // from "songs/a" is read as "songs/b".
        std::string path = directoryOf(file) + w[1];
        std::optional<std::string> included = include_(path);
        if (!included) return fail("cannot read the included file '" + path + "'");
        // The same parser handles the included text, so its instruments and patterns are known to
        // the lines that follow here.
        if (!parse(*included, path, depth + 1)) return false;
        file_ = file;
        line_ = number;
        continue;
      }
      if (!statement(w)) return false;
    }
    // Blocks are checked at the end of the outermost file only; a block left open by an included
    // file carries on into the file that includes it.
    if (depth == 0 && instrument_ != nullptr) return fail(file, number, "instrument '" + instrument_->name + "' has no end");
    if (depth == 0 && !pattern_.empty()) return fail(file, number, "pattern '" + pattern_ + "' has no end");
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // Returns false in all cases, so a caller can report and leave in one statement.
  bool fail(const std::string& file, int line, const std::string& message) {
    error_ = file + ":" + std::to_string(line) + ": " + message;
    return false;
  }
  bool fail(const std::string& message) { return fail(file_, line_, message); }

  // Both bounds are inclusive. `out` is already overwritten when the range check fails, so a
  // caller must not use it after false; the handlers here stop at once.
  bool number(const std::string& text, double& out, const char* what, double min, double max) {
    if (!toNumber(text, out)) return fail(std::string(what) + " '" + text + "' is not a number");
    if (out < min || out > max) {
      std::ostringstream message;
      message << what << " " << text << " is outside " << min << ".." << max;
      return fail(message.str());
    }
    return true;
  }
  bool number(const std::string& text, float& out, const char* what, double min, double max) {
    double value = 0.0;
    if (!number(text, value, what, min, max)) return false;
    out = static_cast<float>(value);
    return true;
  }

  bool statement(const std::vector<std::string>& w) {
    // This comes first because an open instrument owns all its lines, including "end" and words
    // that mean something else outside.
    if (instrument_ != nullptr) return instrumentLine(w);
    const std::string& key = w[0];
    if (key == "end") {
      if (pattern_.empty()) return fail("end without instrument or pattern");
      if (w.size() != 1) return fail("end takes nothing");
      pattern_.clear();
      return true;
    }
    // These three are tested before the refusal further down, as they are the statements allowed
    // both inside and outside a pattern.
    if (key == "note") return noteLine(w);
    if (key == "seq") return seqLine(w);
    if (key == "play") return playLine(w);
    if (key == "pattern") {
      if (!pattern_.empty()) return fail("patterns do not nest; end '" + pattern_ + "' first");
      if (w.size() != 2) return fail("pattern takes a name");
      if (patterns_.count(w[1]) != 0) return fail("pattern '" + w[1] + "' is defined twice");
      pattern_ = w[1];
      // Indexing creates the empty entry at once, so a pattern without notes still counts as
      // defined, both for the duplicate check and for `play`.
      patterns_[pattern_];
      return true;
    }
    if (!pattern_.empty()) return fail("'" + key + "' cannot be inside a pattern");
    if (key == "instrument") {
      if (w.size() != 2) return fail("instrument takes a name");
      if (findInstrument(w[1]) >= 0) return fail("instrument '" + w[1] + "' is defined twice");
      score_.instruments.push_back(Instrument{});
      // The pointer leads into the container, so adding another instrument could leave it
      // dangling. That cannot happen while it is in use: another `instrument` line is only reached
      // after "end" has cleared it.
      instrument_ = &score_.instruments.back();
      instrument_->name = w[1];
      return true;
    }
    if (key == "tempo") return w.size() == 2 ? number(w[1], score_.tempo, "tempo", 20, 400) : fail("tempo takes one number");
    if (key == "length") return w.size() == 2 ? number(w[1], score_.length, "length", 0.01, 10000) : fail("length takes beats");
    // The assignment itself yields the true that reports success.
    if (key == "loop") return w.size() == 1 ? (score_.loop = true) : fail("loop takes nothing");
    if (key == "ceiling") return w.size() == 2 ? number(w[1], score_.ceiling, "ceiling", -60, 0) : fail("ceiling takes dBFS");
    if (key == "echo") {
      if (w.size() != 4) return fail("echo takes delay (beats), feedback and wet level");
      // The chain stops at the first bad value, so later ones cannot replace its message. Values
      // already stored do no harm, since `parseScore` drops the whole score on failure.
      return number(w[1], score_.echoBeats, "echo delay", 0.01, 16) &&
             number(w[2], score_.echoFeedback, "echo feedback", 0, 0.9) && number(w[3], score_.echoMix, "echo level", 0, 1);
    }
    if (key == "normalize") {
      if (w.size() != 3) return fail("normalize takes rms, window or peak and a level in dBFS");
      if (w[1] == "rms") {
        score_.normalize = Normalize::Rms;
      } else if (w[1] == "window") {
        score_.normalize = Normalize::Window;
      } else if (w[1] == "peak") {
        score_.normalize = Normalize::Peak;
      } else {
        return fail("normalize by '" + w[1] + "'? (rms, window or peak)");
      }
      return number(w[2], score_.level, "level", -60, 0);
    }
    return fail("unknown statement '" + key + "'");
  }

  bool instrumentLine(const std::vector<std::string>& w) {
    Instrument& in = *instrument_;
    const std::string& key = w[0];
    if (key == "end") {
      if (w.size() != 1) return fail("end takes nothing");
      if (in.oscillators.empty()) return fail("instrument '" + in.name + "' has no osc");
      instrument_ = nullptr;
      return true;
    }
    if (key == "osc") return oscLine(w, in);
    if (key == "envelope") {
      if (w.size() != 5) return fail("envelope takes attack, decay, sustain and release");
      return number(w[1], in.attack, "attack", 0, 10) && number(w[2], in.decay, "decay", 0, 30) &&
             number(w[3], in.sustain, "sustain", 0, 1) && number(w[4], in.release, "release", 0, 10);
    }
    if (key == "lowpass") {
      // The key and cutoff make 2 words, "q Q" adds 2 and "to HZ in SECONDS" adds 4, which gives
      // these four sizes.
      if (!(w.size() == 2 || w.size() == 4 || w.size() == 6 || w.size() == 8)) {
        return fail("lowpass takes HZ [to HZ in SECONDS] [q Q]");
      }
      if (!number(w[1], in.lowpass, "cutoff", 20, 20000)) return false;
      // The two options may come in either order. The sweep takes four words, so its branch
      // advances `i` by 2 on top of the loop's own step.
      for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
        if (w[i] == "to" && i + 3 < w.size() && w[i + 2] == "in") {
          if (!number(w[i + 1], in.lowpassTo, "cutoff", 20, 20000) || !number(w[i + 3], in.lowpassTime, "sweep time", 0.001, 30)) {
            return false;
          }
          i += 2;
        } else if (w[i] == "q") {
          if (!number(w[i + 1], in.resonance, "q", 0.3, 8)) return false;
        } else {
          return fail("lowpass takes HZ [to HZ in SECONDS] [q Q]");
        }
      }
      return true;
    }
    if (key == "highpass") return w.size() == 2 ? number(w[1], in.highpass, "cutoff", 10, 20000) : fail("highpass takes HZ");
    if (key == "pitch") {
      if (w.size() != 5 || w[1] != "from" || w[3] != "in") return fail("pitch takes from RATIO in SECONDS");
      return number(w[2], in.pitchFrom, "pitch ratio", 0.05, 20) && number(w[4], in.pitchTime, "glide time", 0.001, 10);
    }
    if (key == "vibrato") {
      if (w.size() != 3) return fail("vibrato takes a rate in Hz and a depth in semitones");
      return number(w[1], in.vibratoRate, "vibrato rate", 0, 30) && number(w[2], in.vibratoDepth, "vibrato depth", 0, 2);
    }
    if (key == "pan") return w.size() == 2 ? number(w[1], in.pan, "pan", -1, 1) : fail("pan takes -1..1");
    if (key == "gain") return w.size() == 2 ? number(w[1], in.gain, "gain", 0, 4) : fail("gain takes a level");
    return fail("unknown instrument statement '" + key + "' in '" + in.name + "'");
  }

  bool oscLine(const std::vector<std::string>& w, Instrument& in) {
    // Three fixed words plus option pairs make an odd count, so an even one means an option
    // without its value.
    if (w.size() < 3 || w.size() % 2 == 0) return fail("osc takes WAVE LEVEL [ratio R] [detune CENTS] [decay SECONDS]");
    Oscillator osc;
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"square", Wave::Square},
                                                      {"noise", Wave::Noise}};
    auto wave = waves.find(w[1]);
    if (wave == waves.end()) return fail("unknown wave '" + w[1] + "' (sine, triangle, saw, square, noise)");
    osc.wave = wave->second;
    if (!number(w[2], osc.level, "osc level", 0, 4)) return false;
    for (std::size_t i = 3; i + 1 < w.size(); i += 2) {
      bool ok = false;
      if (w[i] == "ratio") {
        ok = number(w[i + 1], osc.ratio, "ratio", 0.01, 32);
      } else if (w[i] == "detune") {
        ok = number(w[i + 1], osc.detuneCents, "detune", -1200, 1200);
      } else if (w[i] == "decay") {
        ok = number(w[i + 1], osc.decay, "osc decay", 0.001, 30);
      } else {
        return fail("osc option '" + w[i] + "'? (ratio, detune, decay)");
      }
      if (!ok) return false;
    }
    // Added only after all options have passed, so an instrument never holds a half-read
    // oscillator.
    in.oscillators.push_back(osc);
    return true;
  }

  int findInstrument(const std::string& name) const {
    for (std::size_t i = 0; i < score_.instruments.size(); ++i) {
      // Notes store this index, not a pointer, so they stay correct when more instruments are
      // added later.
      if (score_.instruments[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }

  bool instrumentByName(const std::string& name, int& out) {
    out = findInstrument(name);
    return out >= 0 || fail("no instrument '" + name + "' (define it before its notes)");
  }

  // Decides where new notes go: into the open pattern, with starts relative to it, or straight
  // into the score. `note`, `seq` and `play` all add through it, which is how a pattern can be
  // built from others.
  std::vector<Note>& target() { return pattern_.empty() ? score_.notes : patterns_[pattern_]; }

  bool noteLine(const std::vector<std::string>& w) {
    if (w.size() != 5 && w.size() != 6) return fail("note takes INSTRUMENT PITCH START LENGTH [VELOCITY]");
    Note note;
    if (!instrumentByName(w[1], note.instrument)) return false;
    if (!parsePitch(w[2], note.pitch)) return fail("'" + w[2] + "' is not a pitch (C4, F#3, Bb5 or a MIDI number)");
    if (!number(w[3], note.start, "start", 0, 100000) || !number(w[4], note.length, "length", 0.001, 1000)) return false;
    if (w.size() == 6 && !number(w[5], note.velocity, "velocity", 0, 1)) return false;
    target().push_back(note);
    return true;
  }

  bool seqLine(const std::vector<std::string>& w) {
    if (w.size() < 7 || w[5] != ":") return fail("seq takes INSTRUMENT START STEP VELOCITY : TOKENS");
    int instrument = 0;
    double start = 0.0;
    double step = 0.0;
    float velocity = 0.0F;
    if (!instrumentByName(w[1], instrument) || !number(w[2], start, "start", 0, 100000) ||
        !number(w[3], step, "step", 0.001, 64) || !number(w[4], velocity, "velocity", 0, 1)) {
      return false;
    }
    // With start 4 and step 0.5, the tokens "C4 -*2 E4+G4*2" put C4 at 4 for 0.5 beats, rest for 1
    // beat, then sound E4 and G4 together at 5.5 for 1 beat.
    double at = start;
    for (std::size_t i = 6; i < w.size(); ++i) {
      std::string token = w[i];
      double steps = 1.0;
      if (std::size_t star = token.find('*'); star != std::string::npos) {
        if (!number(token.substr(star + 1), steps, "step count", 0.01, 256)) return false;
        // The count is cut off before the "+" split, so it applies to the whole chord and not just
        // to its last pitch.
        token = token.substr(0, star);
      }
      if (token != "-") {
        // Every part between the "+" counts, so "C4+" or a bare "*2" is refused, not played as less.
        for (std::size_t from = 0;;) {
          const std::size_t plus = token.find('+', from);
          const std::string part = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
          Note note{instrument, 0.0F, at, step * steps, velocity};
          if (!parsePitch(part, note.pitch)) return fail("'" + part + "' in seq token '" + w[i] + "' is not a pitch");
          target().push_back(note);
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
      }
      // A rest only moves the time on, and a chord moves it once however many notes it holds.
      at += step * steps;
    }
    return true;
  }

  bool playLine(const std::vector<std::string>& w) {
    if (w.size() < 4 || w[2] != "at") return fail("play takes PATTERN at BEAT [times N every BEATS] [transpose SEMITONES]");
    auto found = patterns_.find(w[1]);
    // The pattern being recorded is already in the map, so its name has to be tested separately;
    // otherwise it could play itself.
    if (found == patterns_.end() || w[1] == pattern_) return fail("no finished pattern '" + w[1] + "'");
    double at = 0.0;
    double times = 1.0;
    double every = 0.0;
    double transpose = 0.0;
    if (!number(w[3], at, "beat", 0, 100000)) return false;
    for (std::size_t i = 4; i < w.size(); i += 2) {
      if (i + 1 >= w.size()) return fail("'" + w[i] + "' needs a value");
      bool ok = false;
      if (w[i] == "times") {
        ok = number(w[i + 1], times, "times", 1, 1000);
      } else if (w[i] == "every") {
        ok = number(w[i + 1], every, "every", 0, 10000);
      } else if (w[i] == "transpose") {
        ok = number(w[i + 1], transpose, "transpose", -48, 48);
      } else {
        return fail("play option '" + w[i] + "'? (times, every, transpose)");
      }
      if (!ok) return false;
    }
    if (times > 1 && every <= 0) return fail("play with times needs every BEATS");
    const std::vector<Note> notes = found->second;
    // The count is truncated, so 2.5 plays twice. A note at beat 1 of a pattern played at 8, 3
    // times every 4, lands on 9, 13 and 17.
    for (int k = 0; k < static_cast<int>(times); ++k) {
      for (Note note : notes) {
        note.start += at + every * k;
        note.pitch += static_cast<float>(transpose);
        target().push_back(note);
      }
    }
    return true;
  }

  Score& score_;
  const IncludeReader& include_;
  std::map<std::string, std::vector<Note>> patterns_;
  Instrument* instrument_ = nullptr;
  std::string pattern_;
  std::string file_;
  int line_ = 0;
  std::string error_;
};

}  // namespace

bool parsePitch(const std::string& token, float& out) {
  double midi = 0.0;
  // Numbers are tried first and may have a fraction, so "60.5" is a quarter tone above middle C.
  // Names give whole semitones only.
  if (toNumber(token, midi)) {
    if (midi < 0 || midi > 127) return false;
    out = static_cast<float>(midi);
    return true;
  }
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // The letter test guards the table index below, and the length test guarantees the character
  // read at `at`.
  if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return false;
  int semitone = steps[token[0] - 'A'];
  std::size_t at = 1;
  if (token[at] == '#') {
    // The semitone may leave 0..11 here, and the sum below carries it into the next octave: B#3
    // gives 4 * 12 + 12 = 60, the same as C4, and Cb4 gives 59.
    ++semitone;
    ++at;
  } else if (token[at] == 'b') {
    --semitone;
    ++at;
  }
  std::string octaveText = token.substr(at);
  if (octaveText.empty() || octaveText.size() > 2) return false;
  for (std::size_t i = 0; i < octaveText.size(); ++i) {
    const char c = octaveText[i];
    const bool minusFirst = c == '-' && i == 0 && octaveText.size() > 1;  // octave -1 only
    if ((c < '0' || c > '9') && !minusFirst) return false;
  }
  int octave = 0;
  try {
    octave = std::stoi(octaveText);
  } catch (...) {
    return false;
  }
  // Octave -1 starts at 0, hence the added 1: F#3 is 4 * 12 + 6 = 54 and A4 is 69. The range check
  // then refuses what lies beyond G9, which is 127.
  int value = (octave + 1) * 12 + semitone;
  if (value < 0 || value > 127) return false;
  out = static_cast<float>(value);
  return true;
}

bool parseScore(const std::string& text, const std::string& fileName, const IncludeReader& include, Score& out,
                std::string& error) {
  // Parsing fills a local score, so `out` keeps its old contents on failure.
  Score score;
  Parser parser(score, include);
  if (!parser.parse(text, fileName, 0)) {
    error = parser.error();
    return false;
  }
  // Patterns that are defined but not played leave no notes in the score, so a file holding only
  // those is refused too.
  if (score.notes.empty()) {
    error = fileName + ": no notes";
    return false;
  }
  out = std::move(score);
  return true;
}

namespace {
std::optional<std::string> readText(const std::string& path) {
  std::ifstream file(path);
  // Nothing is returned only when the file cannot be opened; an empty file gives an empty string,
  // which is valid as an include.
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
}  // namespace

bool parseScoreFile(const std::string& path, Score& out, std::string& error) {
  std::optional<std::string> text = readText(path);
  if (!text) {
    error = path + ": cannot read";
    return false;
  }
  // `readText` also serves the includes, and `path` is passed as the file name so that they
  // resolve from the score's own directory.
  return parseScore(*text, path, readText, out, error);
}

}  // namespace synth
