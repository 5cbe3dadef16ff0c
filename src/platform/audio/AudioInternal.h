// What the audio kit's files share: the open output's format, the channel table and the live
// sources and clips (so the mixer can reach sources, and closing can reach clips).
#pragma once

#include <cstdint>

namespace platform {

class AudioClip;
class AudioSource;

struct AudioOutputFormat {
  int frequency = 0;      // samples per second per channel
  std::uint16_t format = 0;  // SDL audio format
  int channels = 0;       // 1 mono, 2 stereo
};

// The open output's format; false when nothing is open.
bool audioOutputFormat(AudioOutputFormat& out);

// A mixer channel for one source, kept until released; the table grows as sources need channels.
int claimAudioChannel();
void releaseAudioChannel(int channel);

void registerAudioSource(AudioSource* source);
void unregisterAudioSource(AudioSource* source);
void registerAudioClip(AudioClip* clip);
void unregisterAudioClip(AudioClip* clip);

// Friends of AudioSource: used when the output closes and when a group's volume changes.
void stopAllAudioSources();
void applyGroupVolumes();

}  // namespace platform
