/*
 * Tracks one main clip and any number of overlapping one-shots by adding up frame time, with mixer
 * channels as an optional output. Play, PlayOneShot, Pause and Stop change that state and, where a
 * device exists, the voices that hold a channel and its token. Advance moves the time on, ends
 * finished sounds and refreshes the mix of the rest. The audio module advances the sources in the
 * Enabled list, which OnEnable and OnDisable maintain.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {

DH_COMPONENT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("mute", &AudioSource::mute);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("spatialBlend", &AudioSource::spatialBlend);
  t.field("minDistance", &AudioSource::minDistance);
  t.field("maxDistance", &AudioSource::maxDistance);
  t.method("Play", &AudioSource::Play);
  t.method("Pause", &AudioSource::Pause);
  t.method("UnPause", &AudioSource::UnPause);
  t.method("Stop", &AudioSource::Stop);
}

namespace {
AudioModule* Audio() { return Engine::exists() ? Engine::current().Get<AudioModule>() : nullptr; }
// Frame times add up with rounding; a clip this close to its end has ended.
constexpr float kEndSlack = 1e-4f;
// Seconds of the clip that pass per second of game time.
float Rate(float pitch) { return std::fabs(pitch); }
}  // namespace

// Copies the settings but not the voices, one-shots or playing state, so two sources never hold
// the same channel token and a copy starts out stopped.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance) {}

void AudioSource::StartVoice(Voice& v, AudioClip* c, bool looping) {
  // The old voice goes first, so a start that fails leaves an empty voice and the source runs on
  // silently.
  StopVoice(v);
  AudioModule* m = Audio();
  if (!m || !m->hasDevice() || !c || !c->EnsureDecoded()) return;
  v.channel = m->PlayOnChannel(c->chunk(), looping, v.token);
}

void AudioSource::StopVoice(Voice& v) {
  if (v.channel >= 0)
    if (AudioModule* m = Audio()) m->StopChannel(v.channel, v.token);
  v = {};
}

float AudioSource::gain(float volumeScale, float* panOut) const {
  // volumeScale is not clamped here; SetChannelMix limits the product to 0..1.
  float gain = mute ? 0.f : Mathf::Clamp01(volume) * volumeScale * Mathf::Clamp01(AudioListener::volume);
  float pan = 0;
  if (spatialBlend > 0) {
    if (AudioListener* l = AudioListener::current()) {
      const Vector3 d = transform().position() - l->transform().position();
      const float dist = glm::length(d);
      // Inverse-distance roll-off between the two distances, silent beyond the far one.
      float fall = dist <= minDistance ? 1.f : minDistance / std::max(dist, 1e-4f);
      // With a minDistance of 1 and a maxDistance of 10, a distance of 4 gives 0.25 and 10 gives
      // 0. At a spatialBlend of 0.5 the 0.25 becomes a factor of 0.625.
      if (dist >= maxDistance) fall = 0;
      // The direction's share along the listener's right is 1 for a sound fully to the right and
      // -1 to the left. A sound at the listener's own position stays centred, which avoids
      // dividing by zero.
      const float side = dist > 1e-4f ? glm::dot(d / dist, l->transform().right()) : 0.f;
      gain *= Mathf::LerpUnclamped(1.f, fall, Mathf::Clamp01(spatialBlend));
      pan = side * Mathf::Clamp01(spatialBlend);
    }
  }
  if (panOut) *panOut = pan;
  return gain;
}

void AudioSource::Mix(Voice& v, float volumeScale) {
  if (v.channel < 0) return;
  AudioModule* m = Audio();
  if (!m) return;
  float pan = 0;
  const float g = gain(volumeScale, &pan);
  m->SetChannelMix(v.channel, v.token, g, pan);
}

void AudioSource::Play() {
  if (!clip) return;
  // Play on a paused clip carries on from where it was; on one already playing it starts again
  // from the beginning.
  if (playing_ && paused_) {
    UnPause();
    return;
  }
  time_ = 0;
  playing_ = true;
  paused_ = false;
  StartVoice(voice_, clip.get(), loop);
  Mix(voice_, 1);
}

void AudioSource::PauseVoices(bool paused) {
  AudioModule* m = Audio();
  if (!m) return;
  if (voice_.channel >= 0) m->PauseChannel(voice_.channel, voice_.token, paused);
  for (auto& s : shots_)
    if (s.voice.channel >= 0) m->PauseChannel(s.voice.channel, s.voice.token, paused);
}

void AudioSource::Pause() {
  if (paused_) return;
  // Set even when nothing plays, so that a one-shot started afterwards is held as well.
  paused_ = true;
  PauseVoices(true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  PauseVoices(false);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  StopVoice(voice_);
  for (auto& s : shots_) StopVoice(s.voice);
  shots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  Shot s;
  s.clip = c;
  s.remaining = c->length();
  s.volumeScale = volumeScale;
  StartVoice(s.voice, c.get(), false);
  Mix(s.voice, volumeScale);
  // The new channel starts sounding at once, so it is paused here to match; its remaining time
  // stands still too, as Advance returns early while paused.
  if (paused_ && s.voice.channel >= 0)
    if (AudioModule* m = Audio()) m->PauseChannel(s.voice.channel, s.voice.token, true);
  shots_.push_back(std::move(s));
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !shots_.empty()); }

void AudioSource::Advance(float dt) {
  if (paused_) return;
  const float step = dt * Rate(pitch);
  if (playing_) {
    // A clip taken away during play counts as length 0 and ends at the next Advance, looping or
    // not.
    const float len = clip ? clip->length() : 0.f;
    time_ += step;
    if (time_ >= len - kEndSlack) {
      if (loop && len > 0) {
        // With a length of 2, a time of 2.05 wraps to 0.05, and 5 wraps to 1 after a very long
        // frame. The max keeps a time that ended within the slack, such as 1.99995, from going
        // negative.
        time_ = std::fmod(std::max(0.f, time_ - len), len);
      } else {
        playing_ = false;
        time_ = 0;
        StopVoice(voice_);
      }
    }
    // Mixed again each frame so that movement and changes to volume, mute or the master volume are
    // heard.
    if (playing_) Mix(voice_, 1);
  }
  for (auto& s : shots_) {
    s.remaining -= step;
    // The test must match the one in erase_if below, or a shot could be dropped with its channel
    // still sounding.
    if (s.remaining <= kEndSlack) StopVoice(s.voice);
    else Mix(s.voice, s.volumeScale);
  }
  std::erase_if(shots_, [](const Shot& s) { return s.remaining <= kEndSlack; });
}

std::vector<AudioSource*>& AudioSource::Enabled() {
  // A local static is built on first use, so the list is ready for any source whatever the order
  // of static initialisation.
  static std::vector<AudioSource*> list;
  return list;
}

// Removes the pointer even if OnDisable did not run, so the list never keeps a destroyed source.
AudioSource::~AudioSource() { std::erase(Enabled(), this); }

void AudioSource::OnEnable() {
  Enabled().push_back(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  std::erase(Enabled(), this);
  // Disabling forgets the position and the one-shots; enabling again plays from the start, and
  // only with playOnAwake and a clip.
  Stop();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vector3 position, float volume) {
  if (!c || !Engine::exists()) return;
  GameObject* go = Engine::current().world().CreateObject("One shot audio");
  go->transform().SetPosition(position);
  auto* src = go->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->spatialBlend = 1;
  src->volume = volume;
  src->clip.name = c->name;
  src->clip.ptr = c;
  src->Play();
  // The object lives as long as the clip takes at its pitch: 3 seconds of sound at a pitch of 2
  // would last 1.5.
  Engine::current().world().Destroy(go, c->length() / Rate(src->pitch));
}

}  // namespace eng
