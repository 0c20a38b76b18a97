#include "engine/render/Animation.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

DH_COMPONENT(Animation) {
  t.field("clips", &Animation::clips);
  t.field("clip", &Animation::clip);
  t.field("playAutomatically", &Animation::playAutomatically);
  t.field("wrapMode", &Animation::wrapMode);
  t.method("Play", &Animation::PlayByName);
  t.method("Stop", &Animation::Stop);
}

DH_COMPONENT(FlareLayer) {}

void FieldCodec<AnimationClip>::Read(const YAML::Node& n, AnimationClip& out, LoadContext& ctx) {
  if (!n.IsMap()) ctx.Fail(n, "expected a clip: name, length, wrapMode and position/rotation/scale keys");
  for (auto it = n.begin(); it != n.end(); ++it) {
    const std::string key = it->first.Scalar();
    if (key == "name") FieldCodec<std::string>::Read(it->second, out.name, ctx);
    else if (key == "length") FieldCodec<float>::Read(it->second, out.length, ctx);
    else if (key == "wrapMode") FieldCodec<WrapMode>::Read(it->second, out.wrapMode, ctx);
    else if (key == "position") FieldCodec<std::vector<Vector4>>::Read(it->second, out.position, ctx);
    else if (key == "rotation") FieldCodec<std::vector<Vector4>>::Read(it->second, out.rotation, ctx);
    else if (key == "scale") FieldCodec<std::vector<Vector4>>::Read(it->second, out.scale, ctx);
    else ctx.Fail(it->first, "unknown clip key '" + key + "'");
  }
  if (out.name.empty()) ctx.Fail(n, "a clip needs a name");
  if (!(out.length > 0)) ctx.Fail(n["length"] ? n["length"] : n, "a clip's length must be above 0");
  for (auto* track : {&out.position, &out.rotation, &out.scale}) {
    for (std::size_t i = 1; i < track->size(); ++i)
      if ((*track)[i].x < (*track)[i - 1].x) ctx.Fail(n, "keyframes of clip '" + out.name + "' must run forward in time");
  }
}

namespace {

// The track's value at time t: linear between keys, held before the first
// and after the last. `at` is the key that ended the last segment sampled:
// a clip playing on samples the same segment again most frames, and when
// the key before it is at or before t and it is after t, it is the first key
// after t, the one a search would find (the keys run forward in time).
Vector3 Sample(const std::vector<Vector4>& keys, float t, std::uint32_t& at) {
  if (keys.size() == 1 || t <= keys.front().x) return Vector3(keys.front().y, keys.front().z, keys.front().w);
  if (t >= keys.back().x) return Vector3(keys.back().y, keys.back().z, keys.back().w);
  auto hi = keys.begin() + at;
  if (!(at >= 1 && at < keys.size() && hi[-1].x <= t && t < hi->x)) {
    hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Vector4& k) { return v < k.x; });
    at = static_cast<std::uint32_t>(hi - keys.begin());
  }
  auto lo = hi - 1;
  const float span = hi->x - lo->x;
  const float f = span > 0 ? (t - lo->x) / span : 1.f;
  return glm::mix(Vector3(lo->y, lo->z, lo->w), Vector3(hi->y, hi->z, hi->w), f);
}

}  // namespace

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

WrapMode Animation::ModeOf(const AnimationClip& c) const {
  if (wrapMode != WrapMode::Default) return wrapMode;
  return c.wrapMode == WrapMode::Default ? WrapMode::Once : c.wrapMode;
}

void Animation::CaptureRest() {
  if (haveRest_) return;
  const Transform& t = transform();
  restPosition_ = t.localPosition();
  restRotation_ = t.localRotation();
  restScale_ = t.localScale();
  haveRest_ = true;
}

bool Animation::Play() { return Play(clip.empty() && !clips.empty() ? clips.front().name : clip); }

bool Animation::Play(std::string_view name) {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != name) continue;
    if (playing_ == static_cast<int>(i)) return true;
    CaptureRest();
    playing_ = static_cast<int>(i);
    time_ = 0;
    Apply(clips[i], 0);
    return true;
  }
  return false;
}

void Animation::Stop() {
  if (playing_ < 0) return;
  playing_ = -1;
  time_ = 0;
  if (haveRest_) {
    Transform& t = transform();
    t.SetLocalPosition(restPosition_);
    t.SetLocalRotation(restRotation_);
    t.SetLocalScale(restScale_);
  }
}

bool Animation::IsPlaying(const std::string& name) const {
  return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)].name == name;
}

std::string Animation::playingClip() const {
  return playing_ >= 0 ? clips[static_cast<std::size_t>(playing_)].name : std::string();
}

void Animation::Start() {
  if (playAutomatically && playing_ < 0 && !clip.empty()) Play(clip);
}

// For a whole number k of turns below 2^29, k * y is exact in doubles (53
// bits at most). When x - k * y lies in [0, y), k is x / y's floor and the
// difference is the remainder, a float, so the double subtraction gives it
// exactly, as Mod does; rounding keeps order, so a difference outside [0, y)
// never comes out inside it, and NaN and infinities never come out inside
// either. Anything else goes to Mod, and the turns are taken again.
float Animation::LoopTime(float x, float y, double& turns) {
  const double dx = x, dy = y;
  if (turns >= 0.0 && turns < 536870912.0 && static_cast<double>(static_cast<std::int32_t>(turns)) == turns) {
    const double r = dx - turns * dy;
    if (r >= 0.0 && r < dy) return static_cast<float>(r);
  }
  turns = dx >= 0.0 && dy > 0.0 && dx < dy * 536870912.0 ? std::floor(dx / dy) : 0.0;
  return Mathf::Mod(x, y);
}

void Animation::Update() {
  if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
  const AnimationClip& c = clips[static_cast<std::size_t>(playing_)];
  time_ += Time::deltaTime();
  float t = time_;
  switch (ModeOf(c)) {
    case WrapMode::Loop: t = LoopTime(time_, c.length, turns_); break;
    case WrapMode::PingPong: t = Mathf::PingPong(time_, c.length); break;
    case WrapMode::ClampForever: t = std::min(time_, c.length); break;
    case WrapMode::Once:
    case WrapMode::Default:
      if (time_ >= c.length) {
        // A clip played once ends on its last pose.
        Apply(c, c.length);
        playing_ = -1;
        time_ = 0;
        return;
      }
      break;
  }
  Apply(c, t);
}

void Animation::Apply(const AnimationClip& c, float t) {
  Vector3 p, s;
  Quaternion q;
  if (!c.position.empty()) p = restPosition_ + Sample(c.position, t, keyAt_[0]);
  if (!c.rotation.empty()) q = restRotation_ * Euler(Sample(c.rotation, t, keyAt_[1]));
  if (!c.scale.empty()) s = restScale_ * Sample(c.scale, t, keyAt_[2]);
  // One move of the object (and of everything below it) for the whole pose.
  transform().SetLocalPose(c.position.empty() ? nullptr : &p, c.rotation.empty() ? nullptr : &q,
                           c.scale.empty() ? nullptr : &s);
}

}  // namespace eng
