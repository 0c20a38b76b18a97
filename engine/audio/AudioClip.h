#pragma once
// A sound: content/sounds/NAME.wav. Its length is known without a sound
// device; the samples are decoded only when there is one to play them on.
#include <memory>
#include <string>

namespace eng {

class Content;

class AudioClip {
 public:
  AudioClip() = default;
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  std::string name;
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  long samples() const { return samples_; }  // per channel

  // Reads a RIFF/WAVE file's header (PCM or IEEE float); throws ContentError
  // naming `fileName` when it is not a WAV file it can read.
  static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& fileName);
  // A clip of a given length and no samples (tests, silent runs).
  static std::shared_ptr<AudioClip> Silent(std::string name, float seconds, int frequency = 22050);

  // Device side: decoded samples for SDL_mixer (Mix_Chunk*), or null.
  void* chunk() const { return chunk_; }
  bool EnsureDecoded();

 private:
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  long samples_ = 0;
  std::string bytes_;  // the file, kept until it is decoded
  void* chunk_ = nullptr;
};

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name, Content& content);

}  // namespace eng
