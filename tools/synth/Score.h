// Patch and score files: instruments made of oscillators, an envelope and filters, and the notes
// they play. One text format serves both: an effect is a short score.
//
// The format, one statement per line ("#" after a space or at the start of a line begins a comment;
// times and lengths are in beats):
//   tempo 96                      beats per minute (default 120)
//   length 64                     the piece's length in beats (default: until the last note ends)
//   loop                          the piece repeats: sound running past its end wraps to its start
//   echo 0.75 0.3 0.2             delay in beats, feedback 0..0.9, wet level 0..1
//   normalize rms -20             scale so the whole file's RMS is -20 dBFS ("window": the loudest
//                                 100 ms; "peak": the peak); the peak never exceeds the ceiling
//   ceiling -1                    peak ceiling in dBFS (default -1)
//   include instruments.txt       reads another file here (relative to this one)
//   instrument NAME ... end       an instrument; its lines:
//     osc WAVE LEVEL [ratio R] [detune CENTS] [decay SECONDS]   sine, triangle, saw, square, noise
//     envelope ATTACK DECAY SUSTAIN RELEASE                     seconds, sustain 0..1
//     lowpass HZ [to HZ in SECONDS] [q Q]                       with an optional sweep
//     highpass HZ
//     pitch from RATIO in SECONDS                               a glide into the note's pitch
//     vibrato HZ SEMITONES
//     pan -1..1     gain LEVEL
//   note INSTRUMENT PITCH START LENGTH [VELOCITY]               pitch C4, F#3, Bb5 or a MIDI number
//   seq INSTRUMENT START STEP VELOCITY : TOKENS                 a run of steps of STEP beats; a
//                                 token is a pitch, pitches joined by "+" (a chord) or "-" (rest),
//                                 with "*N" to last N steps
//   pattern NAME ... end          notes, seqs and plays with times from the pattern's start
//   play PATTERN at BEAT [times N every BEATS] [transpose SEMITONES]
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Saw, Square, Noise };

struct Oscillator {
  Wave wave = Wave::Sine;
  float level = 1.0F;
  float ratio = 1.0F;        // times the note's frequency
  float detuneCents = 0.0F;
  float decay = 0.0F;        // seconds for the partial to fall to 1/e; 0 keeps it
};

struct Instrument {
  std::string name;
  std::vector<Oscillator> oscillators;
  float attack = 0.005F, decay = 0.2F, sustain = 0.7F, release = 0.2F;  // seconds, sustain 0..1
  float lowpass = 0.0F;       // Hz, 0 for none
  float lowpassTo = 0.0F;     // Hz the cutoff sweeps to, 0 for no sweep
  float lowpassTime = 0.0F;   // seconds of the sweep
  float resonance = 0.707F;   // filter Q
  float highpass = 0.0F;      // Hz, 0 for none
  float pitchFrom = 1.0F;     // frequency ratio at the note's start
  float pitchTime = 0.0F;     // seconds to reach the note's pitch
  float vibratoRate = 0.0F;   // Hz
  float vibratoDepth = 0.0F;  // semitones
  float pan = 0.0F;           // -1 left .. 1 right
  float gain = 1.0F;
};

struct Note {
  int instrument = 0;      // index into Score::instruments
  float pitch = 60.0F;     // MIDI note number
  double start = 0.0;      // beats
  double length = 1.0;     // beats
  float velocity = 0.8F;   // 0..1
};

enum class Normalize { None, Rms, Window, Peak };

struct Score {
  double tempo = 120.0;
  double length = 0.0;  // beats; 0 means until the last sound fades
  bool loop = false;
  double echoBeats = 0.0;
  float echoFeedback = 0.0F;
  float echoMix = 0.0F;
  Normalize normalize = Normalize::None;
  float level = -20.0F;    // dBFS, for `normalize`
  float ceiling = -1.0F;   // dBFS
  std::vector<Instrument> instruments;
  std::vector<Note> notes;

  double secondsPerBeat() const { return 60.0 / tempo; }
};

// Reads an included file by the path written in the score, resolved against the including file.
using IncludeReader = std::function<std::optional<std::string>(const std::string& path)>;

// Parses a score; false with "file:line: message" in `error` on the first fault.
bool parseScore(const std::string& text, const std::string& fileName, const IncludeReader& include, Score& out,
                std::string& error);
// Parses the file at `path`, reading includes beside it.
bool parseScoreFile(const std::string& path, Score& out, std::string& error);

// "C4" = 60, "F#3" = 54, "Bb5" = 82, or a plain MIDI number; false for anything else.
bool parsePitch(const std::string& token, float& out);

}  // namespace synth
