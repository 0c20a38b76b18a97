#include "roomtour/TourChaseCam.h"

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

void TourChaseCam::LateUpdate() {
  const int mode = eng::Settings::GetInt(tour::kCamState);
  eng::Transform* d = drone.get();
  if (mode == 2 || !d) return;
  const eng::Vector3 target = d->position();
  eng::Vector3 want = Desired(mode);
  // A wall between the drone and its camera: the camera comes in front of it.
  eng::RaycastHit hit;
  const eng::Vector3 span = want - target;
  const float dist = std::sqrt(span.x * span.x + span.y * span.y + span.z * span.z);
  if (dist > 1e-3f && eng::Physics::Raycast(target, span / dist, hit, dist, eng::Physics::AllLayers,
                                            eng::QueryTriggerInteraction::Ignore) &&
      hit.gameObject && !hit.transform->IsChildOf(*d))
    want = target + span / dist * std::max(0.f, hit.distance - wallMargin);
  eng::Transform& rig = transform();
  const float k = eng::Mathf::Clamp01(smoothRate * eng::Time::unscaledDeltaTime());
  rig.SetPosition(eng::Lerp(rig.position(), want, k));
  eng::Transform* cam = view.get();
  (cam ? cam : &rig)->LookAt(target + eng::vec3::up * lookAbove);
}
