// The audio output and the mixer: opening the sound device (a real one, the silent one, or SDL's
// file-writing one), and the two mixer groups with their exposed volumes in decibels.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Opens the output through SDL_mixer, 44.1 kHz 16-bit stereo. `driver` names an SDL audio driver:
// "" lets SDL pick the device, "dummy" is the silent output (no device; clips still decode and
// sources keep their state, for tests and headless runs), "disk" writes what is mixed to the file
// named by the environment variable SDL_DISKAUDIOFILE. A failed device open falls back to the
// silent output with a warning; false only when even that fails (logged). Closes an open output
// first. Sources and clips made earlier keep working with the new output.
bool openAudio(const std::string& driver = "");
// Stops every source and closes the output (safe when nothing is open).
void closeAudio();
// For a process about to exit: stops every source and releases the clips as closeAudio does, but
// leaves the output to end with the process instead of waiting the two mixing buffers SDL lets it
// drain (about 50 ms). Nothing plays afterwards; closeAudio still closes it.
void stopAudioForExit();
// The SDL driver in use ("pulseaudio", "dummy", ...), or "" when closed.
std::string audioDriver();
// Opens the silent output if nothing is open yet: clips need an output to decode into.
bool ensureAudioOpen();

// The mixer groups every source plays through.
enum class AudioGroup { Music, Effects };
// "music" or "effects"; false for any other name.
bool audioGroupByName(std::string_view name, AudioGroup& out);
std::string_view audioGroupName(AudioGroup group);

// Decibels to a linear gain: 10^(dB/20), so 0 dB is 1, -6 dB about 0.5, -20 dB 0.1; -80 dB and
// below are silence (0). Above 0 dB the gain stays 1: the mixer cannot amplify.
float decibelsToGain(float decibels);

// The one audio mixer. Its exposed parameters are the groups' volumes in decibels: "BGMVOLUME"
// (music) and "EFFECTVOLUME" (effects), both 0 dB at start. A group's gain multiplies the volume
// of every source in it, at once for sources already playing.
class AudioMixer {
 public:
  static constexpr float kSilentDecibels = -80.0F;

  // Sets an exposed parameter; false (and logged) for an unknown name.
  bool setFloat(std::string_view name, float decibels);
  // Reads an exposed parameter as last set; false for an unknown name (out unchanged).
  bool getFloat(std::string_view name, float& decibels) const;
  // The linear gain of a group, from its parameter.
  float groupGain(AudioGroup group) const;
  // Both parameters back to 0 dB (tests).
  void reset();

 private:
  float musicDecibels_ = 0.0F;
  float effectDecibels_ = 0.0F;
};

AudioMixer& audioMixer();

}  // namespace platform
