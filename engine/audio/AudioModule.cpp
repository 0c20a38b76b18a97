/*
 * Opens the sound device, hands out mixer channels to sources and drives their timing each frame.
 * PlayOnChannel gives each sound a new token and records it as the channel's owner; the other
 * channel calls do nothing unless the caller's token still matches. When no device is open those
 * calls fall through, but OnPhase still advances the sources. Holding the whole module and pausing
 * a single source are separate states that have to be combined on resume.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace eng {

AudioModule::AudioModule(Engine& engine, bool wantDevice) : engine_(engine) {
  // The player's volume from an earlier run; full where none was stored.
  float stored = 1.f;
  // Read only here, so the settings module must already be installed for the stored volume to take
  // effect.
  if (auto* s = engine_.Get<SettingsModule>()) stored = s->store().GetFloat(kMasterVolumeKey, 1.f);
  AudioListener::volume = std::isfinite(stored) ? std::clamp(stored, 0.f, 1.f) : 1.f;
  if (!wantDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent",
               Log::Level::Warning);
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Write(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); the game runs silent",
               Log::Level::Warning);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // One slot per channel; 0 means no owner, as tokens start at 1.
  owners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), 0);
  device_ = true;
}

AudioModule::~AudioModule() { CloseDevice(); }

void AudioModule::SetMasterVolume(float volume) {
  // A volume that is not finite becomes 1, because clamp would let NaN through.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
  AudioListener::volume = v;
  if (auto* s = engine_.Get<SettingsModule>()) s->store().SetFloat(kMasterVolumeKey, v);
}

float AudioModule::masterVolume() const { return AudioListener::volume; }

void AudioModule::CloseDevice() {
  // Both OnQuit and the destructor come here, so the second call must do nothing.
  if (!device_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = false;
  owners_.clear();
}

// If a source held channel 3 with token 5 and a newer sound took it with token 9, the old source's
// calls fail this test and leave the newer sound alone.
bool AudioModule::OwnedBy(int channel, std::uint64_t token) const {
  return device_ && channel >= 0 && channel < static_cast<int>(owners_.size()) && owners_[channel] == token;
}

int AudioModule::PlayOnChannel(void* chunk, bool loop, std::uint64_t& token) {
  if (!device_ || !chunk) return -1;
  auto* c = static_cast<Mix_Chunk*>(chunk);
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) {
    // Every channel busy: make room for more rather than drop the sound.
    const int n = Mix_AllocateChannels(static_cast<int>(owners_.size()) * 2);
    // The added channels start without an owner; 32 grow to 64 the first time.
    owners_.resize(static_cast<std::size_t>(n), 0);
    ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  }
  if (ch < 0) return -1;
  if (ch >= static_cast<int>(owners_.size())) owners_.resize(static_cast<std::size_t>(ch) + 1, 0);
  token = nextToken_++;
  owners_[ch] = token;
  // A sound started while the module is held must wait with the others.
  if (paused_) Mix_Pause(ch);
  return ch;
}

void AudioModule::StopChannel(int channel, std::uint64_t token) {
  if (!OwnedBy(channel, token)) return;
  Mix_HaltChannel(channel);
  owners_[channel] = 0;
}

void AudioModule::PauseChannel(int channel, std::uint64_t token, bool paused) {
  if (!OwnedBy(channel, token)) return;
  // While the module is held the channel stays silent; SetPaused(false) resumes it later along
  // with the rest.
  if (paused) Mix_Pause(channel);
  else if (!paused_) Mix_Resume(channel);
}

void AudioModule::SetChannelMix(int channel, std::uint64_t token, float volume, float pan) {
  if (!OwnedBy(channel, token)) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  const float p = std::clamp(pan, -1.f, 1.f);
  // Equal-power panning.
  const float a = (p + 1.f) * 0.25f * 3.14159265f;
  // A pan of 0 gives an angle of pi/4 and 180 on both sides; -1 gives 255 left and 0 right.
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(std::cos(a) * 255.f)),
                 static_cast<Uint8>(std::lround(std::sin(a) * 255.f)));
}

void AudioModule::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!device_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
    // Sources paused by the game stay paused.
    for (AudioSource* s : engine_.world().FindObjectsOfType<AudioSource>(true))
      if (s->isPaused()) s->PauseVoices(true);
  }
}

void AudioModule::OnPhase(Phase p) {
  // At the start of the frame, after the clock: a clip started during the
  // previous frame has now played this frame's time.
  if (p != Phase::Input || paused_) return;
  const float dt = engine_.clock().deltaTime;
  // Index loop: a finished one-shot may end its source.
  const auto& sources = AudioSource::enabledSources();
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->Advance(dt);
}

void AudioModule::OnQuit() { CloseDevice(); }

AudioModule* InstallAudio(Engine& engine, bool wantDevice) {
  // A second call returns the installed module and ignores wantDevice.
  if (auto* m = engine.Get<AudioModule>()) return m;
  return engine.AddModule(std::make_unique<AudioModule>(engine, wantDevice));
}

}  // namespace eng
