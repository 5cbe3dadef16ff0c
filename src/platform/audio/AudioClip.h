// Sound clips by resource path: the encoded file (WAV or OGG) read once through the resource
// provider and decoded for the open output on first use.
#pragma once

#include <memory>
#include <string>

#include "platform/base/Resources.h"

struct Mix_Chunk;

namespace platform {

class AudioClip;
using ClipRef = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  // The clip at a resource path: "Sound/Effect/BUTTON.wav", or without extension, which tries
  // ".wav" then ".ogg". Clips are shared: loading a path again gives the same clip while it lives.
  // Null (and logged, naming the path) when there is no such resource. A clip from a file on disk
  // reads it when first decoded.
  static ClipRef load(const std::string& path);
  // A clip from bytes held in memory (tests); `name` is used in messages.
  static ClipRef fromBytes(std::string name, Bytes bytes);

  AudioClip(std::string name, Bytes bytes);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds at pitch 1; decodes the clip (opening the silent output if none is open). 0 when the
  // bytes cannot be decoded (logged once).
  float length();
  // The decoded samples for the open output, resampled when `pitch` is not 1 (the last pitched
  // copy is kept). Null when the clip cannot be decoded.
  Mix_Chunk* chunk(float pitch = 1.0F);
  // Drops the decoded samples (the output is closing).
  void release();

 private:
  bool decode();

  std::string name_;
  Bytes bytes_;       // the encoded sound, or
  std::string file_;  // the file on disk holding it
  Mix_Chunk* chunk_ = nullptr;
  bool failed_ = false;
  float length_ = 0.0F;
  // A pitched copy: its own samples, owned here.
  Mix_Chunk* pitched_ = nullptr;
  float pitchedAt_ = 1.0F;
  Bytes pitchedSamples_;
};

}  // namespace platform
