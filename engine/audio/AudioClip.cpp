/*
 * Loads WAV sounds in two stages. FromWav checks the file and works out its length with SDL alone,
 * and EnsureDecoded later turns the kept bytes into a mixer chunk, once a device is open. After a
 * successful decode the clip owns only the chunk, which its destructor frees. LoadAudioClip is
 * registered as the content loader and finds the file by name.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Content.h"

namespace eng {

namespace {

// SDL's reasons, said in the words our other content errors use; any other
// reason is passed on as SDL gives it.
std::string Reason(const std::string& sdl) {
  static const std::pair<const char*, const char*> kKnown[] = {
      {"RIFF or WAVE identifiers", "no RIFF/WAVE header"},
      {"Missing data chunk", "no data chunk"},
      {"Missing fmt chunk", "no format chunk"},
      {"chunk header", "short format chunk"},
  };
  // The first matching part wins, and SDL's own text stays in brackets.
  for (auto& [part, ours] : kKnown)
    if (sdl.find(part) != std::string::npos) return std::string(ours) + " (" + sdl + ")";
  return sdl;
}

// Mix_QuerySpec returns how often the device has been opened, so 0 means closed.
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
  // The RIFF tag, the size and the WAVE tag take 12 bytes.
  if (b.size() < 12) throw bad("no RIFF/WAVE header");
  // SDL reads the file (PCM, float and the compressed kinds it knows) without
  // an audio device; the clip keeps the bytes for the mixer to decode later.
  SDL_RWops* rw = SDL_RWFromConstMem(b.data(), static_cast<int>(b.size()));
  if (!rw) throw bad(SDL_GetError());
  SDL_AudioSpec layout{};
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  // The 1 makes SDL close rw, on failure too. Only the layout and byte count are needed, so the
  // samples are freed at once.
  if (!SDL_LoadWAV_RW(rw, 1, &layout, &samples, &bytes)) throw bad(Reason(SDL_GetError()));
  SDL_FreeWAV(samples);
  const int sampleBytes = SDL_AUDIO_BITSIZE(layout.format) / 8;
  if (layout.channels == 0 || layout.freq <= 0 || sampleBytes <= 0) throw bad("bad channel count, rate or sample size");
  auto clip = std::make_shared<AudioClip>();
  clip->channels_ = layout.channels;
  clip->frequency_ = layout.freq;
  // For 16-bit stereo at 44100 Hz, 176400 bytes / (2 * 2) gives 44100 samples per channel, a
  // length of 1 second.
  clip->samples_ = static_cast<long>(bytes / (static_cast<Uint32>(layout.channels) * static_cast<Uint32>(sampleBytes)));
  clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / layout.freq);
  clip->bytes_ = b;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency_ = frequency;
  clip->channels_ = 1;
  // Half a second at 22050 Hz counts as 11025 samples; with no bytes kept, EnsureDecoded returns
  // false for such a clip.
  clip->samples_ = static_cast<long>(seconds * static_cast<float>(frequency));
  clip->length_ = seconds;
  return clip;
}

bool AudioClip::EnsureDecoded() {
  if (chunk_) return true;
  // The bytes stay when no device is open or decoding fails, so a later call can try again.
  if (bytes_.empty() || !MixerOpen()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (!rw) return false;
  chunk_ = Mix_LoadWAV_RW(rw, 1);
  // Swapping with an empty string releases the memory, which clear() need not do.
  if (chunk_) std::string().swap(bytes_);
  return chunk_ != nullptr;
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, Content& content) {
  const auto path = content.PathOf("sounds", name + ".wav");
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives null, while one that opens but is not a readable WAV throws
  // from FromWav.
  if (!in) return nullptr;
  std::stringstream s;
  s << in.rdbuf();
  auto clip = AudioClip::FromWav(s.str(), path.string());
  clip->name = name;
  return clip;
}

namespace {
[[maybe_unused]] const bool clipLoaderRegistered = [] {
  Content::RegisterLoader<AudioClip>(&LoadAudioClip);
  return true;
}();
}  // namespace

}  // namespace eng
