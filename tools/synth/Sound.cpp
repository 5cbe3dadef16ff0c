// WAV writing and reading by hand (the format is a fixed header), Vorbis through libvorbis.
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace synth {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
  out.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFFU);
  put16(out, value >> 16U);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8U);
}
std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return get16(in, at) | (get16(in, at + 2) << 16U);
}

std::int16_t toPcm(float sample) {
  float clamped = std::clamp(sample, -1.0F, 1.0F);
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0F));
}

bool decodeWav(const std::vector<std::uint8_t>& in, const std::string& name, Sound& out, std::string& error) {
  if (in.size() < 12 || std::memcmp(in.data(), "RIFF", 4) != 0 || std::memcmp(in.data() + 8, "WAVE", 4) != 0) {
    error = name + ": not a WAV file";
    return false;
  }
  std::size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= in.size()) {
    std::uint32_t size = get32(in, at + 4);
    std::size_t body = at + 8;
    if (body + size > in.size()) size = static_cast<std::uint32_t>(in.size() - body);
    if (std::memcmp(in.data() + at, "fmt ", 4) == 0 && size >= 16) {
      if (get16(in, body) != 1 || get16(in, body + 14) != 16) {
        error = name + ": only 16-bit PCM WAV is read";
        return false;
      }
      out.channels = static_cast<int>(get16(in, body + 2));
      out.rate = static_cast<int>(get32(in, body + 4));
      haveFormat = out.channels > 0 && out.rate > 0;
    } else if (std::memcmp(in.data() + at, "data", 4) == 0) {
      if (!haveFormat) {
        error = name + ": WAV data before its format";
        return false;
      }
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i) {
        auto value = static_cast<std::int16_t>(get16(in, body + i * 2));
        out.samples[i] = static_cast<float>(value) / 32768.0F;
      }
      return true;
    }
    at = body + size + (size & 1U);
  }
  error = name + ": WAV without a data chunk";
  return false;
}

// vorbisfile reads from memory through these callbacks.
struct MemoryReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};
std::size_t readMemory(void* target, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  std::size_t wanted = size * count;
  std::size_t left = reader->bytes->size() - reader->at;
  std::size_t taken = std::min(wanted, left);
  std::memcpy(target, reader->bytes->data() + reader->at, taken);
  reader->at += taken;
  return size > 0 ? taken / size : 0;
}

bool decodeOgg(const std::vector<std::uint8_t>& in, const std::string& name, Sound& out, std::string& error) {
  MemoryReader reader{&in};
  ov_callbacks callbacks{readMemory, nullptr, nullptr, nullptr};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    error = name + ": not an Ogg Vorbis file";
    return false;
  }
  vorbis_info* info = ov_info(&file, -1);
  out.rate = static_cast<int>(info->rate);
  out.channels = info->channels;
  out.samples.clear();
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames < 0) {
      error = name + ": damaged Vorbis stream";
      ov_clear(&file);
      return false;
    }
    if (frames == 0) break;
    for (long f = 0; f < frames; ++f) {
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][f]);
    }
  }
  ov_clear(&file);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Sound& sound) {
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  const auto channels = static_cast<std::uint32_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.rate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * channels * 2);
  put16(out, channels * 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (float sample : sound.samples) put16(out, static_cast<std::uint16_t>(toPcm(sample)));
  return out;
}

std::vector<std::uint8_t> encodeOgg(const Sound& sound, float quality, std::string& error) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, quality) != 0) {
    error = "the Vorbis encoder refuses this rate or channel count";
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "tintaro-synth");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A fixed serial number keeps builds byte-for-byte repeatable.
  ogg_stream_init(&stream, 0x54494E54);
  ogg_page page;
  ogg_packet packet;
  auto writePage = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  {
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
  }
  const std::size_t frames = sound.frames();
  const std::size_t step = 4096;
  std::size_t done = 0;
  bool finished = false;
  while (!finished) {
    std::size_t count = std::min(step, frames - done);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (std::size_t f = 0; f < count; ++f) {
        for (int c = 0; c < sound.channels; ++c) {
          buffer[c][f] = sound.samples[(done + f) * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(c)];
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          writePage(page);
          if (ogg_page_eos(&page) != 0) finished = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool decodeSound(const std::vector<std::uint8_t>& bytes, const std::string& name, Sound& out, std::string& error) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes, name, out, error);
  return decodeWav(bytes, name, out, error);
}

bool readSoundFile(const std::string& path, Sound& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return false;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return decodeSound(bytes, path, out, error);
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();  // a full disk shows only when the buffer is flushed
  if (!file) {
    error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace synth
