#pragma once
// Sound over SDL_mixer. Without a sound device (or headless) the game runs
// silent, but every AudioSource keeps its state as if it played: a clip
// plays for its length in scaled time (slower or faster with its pitch).
#include <cstdint>
#include <memory>
#include <vector>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

class AudioSource;

class AudioModule : public Module {
 public:
  AudioModule(Engine& engine, bool wantDevice);
  ~AudioModule() override;

  bool hasDevice() const { return device_; }

  // The master volume, 0..1, a gain over every source on top of its own
  // volume (AudioListener::volume), so it holds even where a component sets
  // its sources' volumes every frame. Kept in the settings store under
  // kMasterVolumeKey (a float) and read back when the module is installed.
  static constexpr const char* kMasterVolumeKey = "MasterVolume";
  // Clamps to 0..1, applies it from every source's next mix on and stores it.
  void SetMasterVolume(float volume);
  float masterVolume() const;
  // Holds every sound (the window is minimised); playback resumes where it was.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Device side, used by AudioSource. A channel is addressed with the token
  // PlayOnChannel gave, so a source never touches a channel that has since
  // gone to another sound.
  int PlayOnChannel(void* chunk, bool loop, std::uint64_t& token);  // -1 when silent
  void StopChannel(int channel, std::uint64_t token);
  void PauseChannel(int channel, std::uint64_t token, bool paused);
  void SetChannelMix(int channel, std::uint64_t token, float volume, float pan);  // pan -1 left .. 1 right

  bool UsesPhase(Phase p) const override { return p == Phase::Input; }
  void OnPhase(Phase p) override;
  void OnQuit() override;

 private:
  void CloseDevice();
  Engine& engine_;
  bool OwnedBy(int channel, std::uint64_t token) const;
  bool device_ = false;
  std::vector<std::uint64_t> owners_;  // token of each channel's latest sound
  std::uint64_t nextToken_ = 1;
  bool paused_ = false;
};

// Adds the audio module; `wantDevice` false (headless runs, tests) never
// opens a sound device.
AudioModule* InstallAudio(Engine& engine, bool wantDevice);

}  // namespace eng
