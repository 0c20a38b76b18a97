#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Content.h"

namespace eng {

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

bool MixerOpen() {
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  return Mix_QuerySpec(&freq, &fmt, &ch) != 0;
}

}  // namespace

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& b, const std::string& fileName) {
  auto bad = [&](const std::string& why) { return ContentError(fileName + ": not a readable WAV file: " + why); };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) throw bad("no RIFF/WAVE header");
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::uint64_t dataBytes = 0;
  bool haveFmt = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::uint64_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) throw bad("short format chunk");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
      if (format == 0xFFFE && size >= 26 && body + 26 <= b.size()) format = U16(b, body + 24);  // extensible
      haveFmt = true;
    } else if (id == "data") {
      // A truncated file plays what it has.
      dataBytes = std::min<std::uint64_t>(size, b.size() - body);
      haveData = true;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
    if (haveFmt && haveData) break;
  }
  if (!haveFmt) throw bad("no format chunk");
  if (!haveData) throw bad("no data chunk");
  if (format != 1 && format != 3) throw bad("only PCM and float samples are supported");
  if (channels <= 0 || rate <= 0 || bits <= 0 || bits % 8 != 0) throw bad("bad channel count, rate or sample size");
  auto clip = std::make_shared<AudioClip>();
  clip->channels_ = channels;
  clip->frequency_ = rate;
  clip->samples_ = static_cast<long>(dataBytes / (static_cast<std::uint64_t>(channels) * (bits / 8)));
  clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / rate);
  clip->bytes_ = b;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency_ = frequency;
  clip->channels_ = 1;
  clip->samples_ = static_cast<long>(seconds * static_cast<float>(frequency));
  clip->length_ = seconds;
  return clip;
}

bool AudioClip::EnsureDecoded() {
  if (chunk_) return true;
  if (bytes_.empty() || !MixerOpen()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (!rw) return false;
  chunk_ = Mix_LoadWAV_RW(rw, 1);
  if (chunk_) std::string().swap(bytes_);
  return chunk_ != nullptr;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, Content& content) {
  const auto path = content.PathOf("sounds", name + ".wav");
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream s;
  s << in.rdbuf();
  auto clip = AudioClip::FromWav(s.str(), path.string());
  clip->name = name;
  return clip;
}

namespace {
[[maybe_unused]] const bool registered = [] {
  Content::RegisterLoader<AudioClip>(&LoadAudioClip);
  return true;
}();
}  // namespace

}  // namespace eng
