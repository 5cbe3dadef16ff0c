// Clips: read by resource path, decoded by SDL_mixer into the output's format, resampled for pitch.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

// Turns a resource path into a shared clip and, on demand, into chunks the mixer can play. load()
// finds or makes a clip holding either a disk path or the encoded bytes; decode() builds the base
// chunk when length() or chunk() first needs it, opening an output if there is none, because
// decoding converts to that output's format. chunk() keeps one resampled copy for another pitch.
// release() drops both chunks but not the encoded source, so a clip can be decoded again after a
// reopen. The cache holds weak references and keeps no clip alive.
std::map<std::string, std::weak_ptr<AudioClip>>& clipCache() {
  static std::map<std::string, std::weak_ptr<AudioClip>> cache;
  return cache;
}

// A dot in a folder name does not count: "a.b/tone" has its last dot before the slash, so it gives
// false.
bool hasExtension(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// A frame is one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
int bytesPerFrame(const AudioOutputFormat& format) {
  return static_cast<int>(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
}

}  // namespace

ClipRef AudioClip::load(const std::string& path) {
  auto& cache = clipCache();
  if (auto found = cache.find(path); found != cache.end()) {
    // An expired entry falls through and is overwritten once the clip is made again.
    if (ClipRef alive = found->second.lock()) return alive;
  }
  std::vector<std::string> names;
  if (hasExtension(path)) {
    names = {path};
  } else {
    names = {path + ".wav", path + ".ogg"};
  }
  for (const std::string& name : names) {
    // A sound on disk is read by the decoder when first played: a scene names every sound it may
    // play, music tracks among them, and most of them are never played in a run.
    if (std::optional<std::string> file = resources().filePath(name)) {
      ClipRef clip = std::make_shared<AudioClip>(name, Bytes{});
      clip->file_ = std::move(*file);
      // Keyed by the path as asked, not by the name found, so "x" and "x.wav" give two separate
      // clips.
      cache[path] = clip;
      return clip;
    }
    if (std::optional<Bytes> bytes = resources().read(name)) {
      ClipRef clip = std::make_shared<AudioClip>(name, std::move(*bytes));
      cache[path] = clip;
      return clip;
    }
  }
  logError("audio: no sound resource '", path, "'", hasExtension(path) ? "" : " (.wav or .ogg)");
  return nullptr;
}

ClipRef AudioClip::fromBytes(std::string name, Bytes bytes) {
  return std::make_shared<AudioClip>(std::move(name), std::move(bytes));
}

AudioClip::AudioClip(std::string name, Bytes bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {
  registerAudioClip(this);
}

AudioClip::~AudioClip() {
  release();
  unregisterAudioClip(this);
}

// The pitched chunk only points into pitchedSamples_, so it is freed before that buffer is
// cleared. failed_ is left alone: a clip that could not be decoded is not tried again on a new
// output.
void AudioClip::release() {
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
  if (pitched_ != nullptr) Mix_FreeChunk(pitched_);
  chunk_ = nullptr;
  pitched_ = nullptr;
  pitchedSamples_.clear();
  pitchedAt_ = 1.0F;
}

bool AudioClip::decode() {
  if (chunk_ != nullptr) return true;
  // Failing to open an output does not set failed_, so a later call can still succeed.
  if (failed_ || !ensureAudioOpen()) return false;
  SDL_RWops* stream = !file_.empty() ? SDL_RWFromFile(file_.c_str(), "rb")
                                      : SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 hands the stream over: SDL_mixer closes it whether or not the load succeeds.
  chunk_ = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  AudioOutputFormat format;
  if (chunk_ == nullptr || !audioOutputFormat(format)) {
    logError("audio: cannot decode the sound '", name_, "': ", Mix_GetError());
    failed_ = true;
    return false;
  }
  // At 44100 Hz, 16-bit stereo, a second takes 4 * 44100 = 176400 bytes, so a chunk of 352800
  // bytes lasts 2 seconds.
  length_ = static_cast<float>(chunk_->alen) / static_cast<float>(bytesPerFrame(format) * format.frequency);
  return true;
}

float AudioClip::length() { return decode() ? length_ : 0.0F; }

Mix_Chunk* AudioClip::chunk(float pitch) {
  if (!decode()) return nullptr;
  if (pitch == 1.0F) return chunk_;
  if (pitched_ != nullptr && pitchedAt_ == pitch) return pitched_;
  AudioOutputFormat format;
  audioOutputFormat(format);
  if (format.format != AUDIO_S16SYS) {
    logWarning("audio: the output format cannot be resampled; '", name_, "' plays at pitch 1");
    return chunk_;
  }
  // Linear interpolation between frames: a higher pitch reads the source faster and ends sooner.
  const int channels = format.channels;
  const auto* source = reinterpret_cast<const Sint16*>(chunk_->abuf);
  const std::size_t frames = chunk_->alen / static_cast<Uint32>(bytesPerFrame(format));
  // Without this, frames - 1 below would wrap round to a huge index.
  if (frames == 0) return chunk_;
  // The old copy's samples are about to be replaced, so it goes first (halting any play of it).
  if (pitched_ != nullptr) Mix_FreeChunk(pitched_);
  pitched_ = nullptr;
  // At pitch 2, 1000 frames become 500; at pitch 0.5 they become 2000.
  const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
  pitchedSamples_.assign(outFrames * static_cast<std::size_t>(bytesPerFrame(format)), 0);
  auto* target = reinterpret_cast<Sint16*>(pitchedSamples_.data());
  for (std::size_t i = 0; i < outFrames; ++i) {
    // At pitch 1.5, output frame 3 reads position 4.5, an even mix of source frames 4 and 5.
    double at = static_cast<double>(i) * pitch;
    auto left = static_cast<std::size_t>(at);
    // The last frame has no right neighbour and is mixed with itself: with 1000 frames at pitch
    // 0.5, output 1999 reads 999.5, and right stays at 999.
    std::size_t right = std::min(left + 1, frames - 1);
    double mix = at - static_cast<double>(left);
    for (int c = 0; c < channels; ++c) {
      double a = source[left * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      double b = source[right * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      target[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<Sint16>(std::lround(a + (b - a) * mix));
    }
  }
  // Takes the pointer without copying, so pitchedSamples_ must not change while this chunk is in
  // use.
  pitched_ = Mix_QuickLoad_RAW(pitchedSamples_.data(), static_cast<Uint32>(pitchedSamples_.size()));
  pitchedAt_ = pitch;
  return pitched_ != nullptr ? pitched_ : chunk_;
}

}  // namespace platform
