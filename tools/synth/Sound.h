// Sound buffers of the synthesiser and the files it writes and reads: 16-bit PCM WAV, and Ogg
// Vorbis through libvorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Interleaved float samples, nominally -1..1.
struct Sound {
  int rate = 44100;   // frames per second
  int channels = 2;
  std::vector<float> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// The bytes of a 16-bit PCM WAV file (samples clamped to -1..1, rounded).
std::vector<std::uint8_t> encodeWav(const Sound& sound);
// Ogg Vorbis at a VBR quality of 0..1; empty on failure (`error` says why).
std::vector<std::uint8_t> encodeOgg(const Sound& sound, float quality, std::string& error);

// Reads a 16-bit PCM WAV or an Ogg Vorbis file (told apart by their first bytes). False with a
// message naming the file on failure.
bool readSoundFile(const std::string& path, Sound& out, std::string& error);
bool decodeSound(const std::vector<std::uint8_t>& bytes, const std::string& name, Sound& out, std::string& error);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace synth
