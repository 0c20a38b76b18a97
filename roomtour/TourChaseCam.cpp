#include "roomtour/TourChaseCam.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/settings/Settings.h"
#include "roomtour/TourStore.h"

DH_COMPONENT(TourChaseCam) {
  t.field("drone", &TourChaseCam::drone).required();
  t.field("view", &TourChaseCam::view);
  t.field("offsets", &TourChaseCam::offsets);
  t.field("smoothRate", &TourChaseCam::smoothRate);
  t.field("wallMargin", &TourChaseCam::wallMargin);
  t.field("lookAbove", &TourChaseCam::lookAbove);
}

eng::Vector3 TourChaseCam::Desired(int mode) const {
  const eng::Transform* d = drone.get();
  if (!d) return transform().position();
  const eng::Vector3 off = offsets.empty() ? eng::Vector3{0, 1.5f, -3} : offsets[std::min<std::size_t>(mode, offsets.size() - 1)];
  // The heading only: the drone's tilt must not swing the camera.
  eng::Vector3 f = d->forward();
  f.y = 0;
  const float len = std::hypot(f.x, f.z);
  f = len > 1e-4f ? f / len : eng::vec3::forward;
  const eng::Vector3 right{f.z, 0, -f.x};
  return d->position() + right * off.x + eng::vec3::up * off.y + f * off.z;
}

namespace {

// The nearest of a ray's hits (nearest first) that is not the drone or what hangs under it.
bool FirstSolid(const std::vector<eng::RaycastHit>& hits, const eng::Transform& drone, float& at) {
  for (const eng::RaycastHit& h : hits)
    if (!h.collider->transform().IsChildOf(drone)) {
      at = h.distance;
      return true;
    }
  return false;
}

// The nearest solid along the ray that is not the drone or what hangs under it.
bool SolidAlong(eng::Vector3 from, eng::Vector3 dir, float length, const eng::Transform& drone, float& at) {
  return FirstSolid(
      eng::Physics::RaycastAll(from, dir, length, eng::Physics::AllLayers, eng::QueryTriggerInteraction::Ignore),
      drone, at);
}

}  // namespace

eng::Vector3 TourChaseCam::Clear(eng::Vector3 from, eng::Vector3 to) const {
  const eng::Transform* d = drone.get();
  const eng::Vector3 span = to - from;
  const float length = glm::length(span);
  if (!d || length < 1e-3f || wallMargin <= 0) return to;
  const eng::Vector3 dir = span / length;
  // A sphere of the margin's size swept out from the drone: where it first
  // touches a wall, the camera is as close to it as it may come. A ray alone
  // lets the camera end up grazing a wall it passes at a slant.
  eng::Vector3 at = to;
  eng::RaycastHit hit;
  float wall = 0;
  if (eng::Physics::SphereCast(from, wallMargin, dir, hit, length, eng::Physics::AllLayers,
                               eng::QueryTriggerInteraction::Ignore)) {
    if (hit.distance > kStartedInContact && hit.collider && !hit.collider->transform().IsChildOf(*d))
      at = from + dir * hit.distance;
    else if (SolidAlong(from, dir, length, *d, wall))
      // The drone itself is within the margin of something (or the sweep met
      // what it carries): a thin ray still finds the way out, and the camera
      // stays short of the wall on it.
      at = from + dir * std::max(wall * 0.5f, wall - wallMargin);
  }
  // Walls beside the camera, which the line from the drone runs along rather
  // than into (the drone flying close to a wall): the camera steps off them.
  // The six rays go out in one query: they share one pass over the world.
  static const eng::Vector3 kAxes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::array<std::vector<eng::RaycastHit>, std::size(kAxes)> around;
  eng::Physics::RaycastAllFrom(at, kAxes, wallMargin, around, eng::Physics::AllLayers,
                               eng::QueryTriggerInteraction::Ignore);
  eng::Vector3 push{0, 0, 0};
  for (std::size_t i = 0; i < std::size(kAxes); ++i)
    if (FirstSolid(around[i], *d, wall)) push -= kAxes[i] * (wallMargin - wall);
  // Across the line of sight only: how far back the camera may be was settled above, and
  // a drone close to a wall behind it must not end up with the camera in front of it.
  push -= dir * glm::dot(push, dir);
  if (glm::dot(push, push) < 1e-8f) return at;
  const eng::Vector3 stepped = at + push;
  const eng::Vector3 back = stepped - from;
  const float reach = glm::length(back);
  // Only where the drone is still in sight from the new place.
  if (reach > 1e-3f && SolidAlong(from, back / reach, reach, *d, wall)) return at;
  return stepped;
}

void TourChaseCam::LateUpdate() {
  const int mode = eng::Settings::GetInt(tour::kCamState);
  eng::Transform* d = drone.get();
  if (mode == 2 || !d) return;
  const eng::Vector3 target = d->position();
  eng::Transform& rig = transform();
  eng::Transform* cam = view.get();
  // The camera trails smoothly, and wherever the smoothing takes it, it is
  // then kept clear of walls: the way from the old place to the new one may
  // cut a corner that neither end is behind. The walls are met by the camera
  // itself, wherever it sits under the rig.
  const float k = eng::Mathf::Clamp01(smoothRate * eng::Time::unscaledDeltaTime());
  const eng::Vector3 lens = cam ? cam->position() - rig.position() : eng::Vector3{0, 0, 0};
  const eng::Vector3 want = Desired(mode);
  const eng::Vector3 next = eng::Lerp(rig.position(), want, k);
  const eng::Vector3 at = Clear(target, next + lens);
  rig.SetPosition(at - lens);
  // Pulled in close, the aim comes down to the drone, or the drone drops out of the bottom of the picture.
  const float full = glm::length(want + lens - target);
  const float near = full > 1e-3f ? std::min(1.f, glm::length(at - target) / full) : 1.f;
  (cam ? cam : &rig)->LookAt(target + eng::vec3::up * (lookAbove * near));
}
