#pragma once
// Plays clips at its object. The state (playing, paused, position in the
// clip) is kept here in scaled time whether or not a sound device exists, so
// a silent run behaves like a loud one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Math.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);  // a copy starts silent

  Asset<AudioClip> clip;
  float volume = 1;
  float pitch = 1;  // speeds the clip up (length / pitch); the device plays it unpitched
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0;  // 0: flat; 1: quieter with distance from the listener and panned
  // Unset in a scene: full volume within 2 units, silent past 60 (a house's length).
  float minDistance = 2;
  float maxDistance = 60;

  void Play();     // from the start, or resumes a paused clip
  void Pause();    // holds the clip and every one-shot
  void UnPause();
  void Stop();     // ends the clip and every one-shot
  // Plays `c` once beside whatever else plays; several may overlap.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  void PlayOneShot(const Asset<AudioClip>& c, float volumeScale = 1) { PlayOneShot(c.ptr, volumeScale); }
  // The clip or a one-shot is playing (not paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const { return time_; }  // seconds into the clip
  // The gain a sound of this source is mixed at now: its volume times
  // `volumeScale` times the master volume, less with distance when spatial;
  // 0 when muted. `pan` (optional) gets -1 left .. 1 right.
  float gain(float volumeScale = 1, float* pan = nullptr) const;

  // A temporary object "One shot audio" at `position` plays the clip fully
  // spatial, and is destroyed when it ends.
  static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vector3 position, float volume = 1);
  static void PlayClipAtPoint(const Asset<AudioClip>& c, Vector3 position, float volume = 1) {
    PlayClipAtPoint(c.ptr, position, volume);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the audio module once per frame with the frame's scaled time.
  void Advance(float dt);
  // The sources enabled on active objects: the ones whose clips move on.
  static const std::vector<AudioSource*>& enabledSources() { return Enabled(); }
  ~AudioSource() override;

 private:
  static std::vector<AudioSource*>& Enabled();
  struct Voice {
    int channel = -1;
    std::uint64_t token = 0;
  };
  struct Shot {
    std::shared_ptr<AudioClip> clip;
    float remaining = 0;
    float volumeScale = 1;
    Voice voice;
  };
  void StartVoice(Voice& v, AudioClip* c, bool looping);
  void StopVoice(Voice& v);
  void Mix(Voice& v, float volumeScale);
  friend class AudioModule;
  void PauseVoices(bool paused);

  float time_ = 0;
  bool playing_ = false;  // the main clip
  bool paused_ = false;
  Voice voice_;
  std::vector<Shot> shots_;
};

}  // namespace eng
