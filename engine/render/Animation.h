#pragma once
// An animation player: named clips that move its object about its rest pose,
// played once, looped, ping-ponged or held at the end. A clip is a few
// keyframe tracks, written in the scene:
//
//   - type: Animation
//     clip: walk                # played at start when playAutomatically
//     clips:
//       - name: walk
//         length: 1
//         wrapMode: Loop
//         position: [[0, 0, 0, 0], [0.5, 0, 0.1, 0], [1, 0, 0, 0]]  # [time, x, y, z] added to the rest position
//         rotation: [[0, 0, -5, 0], [0.5, 0, 5, 0], [1, 0, -5, 0]]  # [time, Euler x, y, z] after the rest rotation
//         scale: [[0, 1, 1, 1], [1, 1, 1.1, 1]]                     # [time, x, y, z] times the rest scale
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace eng {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimationClip {
  std::string name;
  float length = 1;
  WrapMode wrapMode = WrapMode::Default;  // Default: the player's mode (Once if that is Default too)
  std::vector<Vector4> position, rotation, scale;
};

class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;  // overrides the clips' own modes unless Default

  // Plays the default clip, or the named one; a clip already playing goes on
  // from where it is. False when the player holds no clip of that name.
  bool Play();
  bool Play(std::string_view name);
  void Stop();  // back to the rest pose
  // For scene bindings and calls by name.
  void PlayByName(const std::string& name) { Play(name); }
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& name) const;
  // The clip playing, or empty.
  std::string playingClip() const;
  float time() const { return time_; }
  const AnimationClip* GetClip(const std::string& name) const;
  int GetClipCount() const { return static_cast<int>(clips.size()); }

  void Start() override;
  void Update() override;

  // x modulo y, exactly as Mathf::Mod gives it, for an x that mostly grows
  // (a looped clip's time): the whole turns found the last time are tried
  // first, so that a frame pays a multiply where Mod pays a division.
  // `turns` is the caller's to keep between calls; any value is safe.
  static float LoopTime(float x, float y, double& turns);

 private:
  WrapMode ModeOf(const AnimationClip& c) const;
  void Apply(const AnimationClip& c, float t);
  void CaptureRest();
  int playing_ = -1;
  float time_ = 0;
  double turns_ = 0;  // of the looped clip, for LoopTime
  // Per track (position, rotation, scale): the key that ended the segment
  // sampled last, looked at first the next time.
  std::array<std::uint32_t, 3> keyAt_{};
  bool haveRest_ = false;
  Vector3 restPosition_{0}, restScale_{1};
  Quaternion restRotation_{1, 0, 0, 0};
};

template <>
struct FieldCodec<AnimationClip> {
  static void Read(const YAML::Node& n, AnimationClip& out, LoadContext& ctx);
  static void Remap(AnimationClip&, const RemapFn&) {}
};

// A lens-flare layer on a camera. The renderer draws no lens flares; cameras
// made by effects carry it so that scenes keep their usual set-up.
class FlareLayer : public Component {};

}  // namespace eng

DH_ENUM(eng::WrapMode, "Default", "Once", "Loop", "PingPong", "ClampForever");
