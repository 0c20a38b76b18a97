/*
 * Turns a route and a craft's position into stick values. Steer picks the target and speed, then
 * StickFor rotates the direction into the heading's frame; an empty route counts as the last leg,
 * straight to the goal.
 */
#include "autoplay/RouteFlyer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace autoplay {

void RouteFlyer::Start(std::vector<eng::Vector3> route) {
  route_ = std::move(route);
  index_ = 0;
}

float RouteFlyer::Flat(eng::Vector3 a, eng::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

eng::Vector2 RouteFlyer::StickFor(eng::Vector3 dir, eng::Vector3 forward) {
  eng::Vector3 f{forward.x, 0.f, forward.z};
  const float len = std::hypot(f.x, f.z);
  // A heading that points straight up or down has no level part, so world forward stands in.
  f = len > 1e-4f ? f / len : eng::vec3::forward;
  const eng::Vector3 right{f.z, 0.f, -f.x};
  return {dir.x * right.x + dir.z * right.z, dir.x * f.x + dir.z * f.z};
}

eng::Vector2 RouteFlyer::Steer(eng::Vector3 goal, eng::Vector3 controlled, float tolerance) {
  if (index_ + 1 < route_.size() && Flat(route_[index_], controlled) < kPassRadius) ++index_;
  const bool last = onLastLeg();
  const eng::Vector3 to = last ? goal : route_[index_];
  const eng::Vector3 error{to.x - controlled.x, 0.f, to.z - controlled.z};
  const float dist = std::hypot(error.x, error.z);
  if (dist < tolerance * 0.5f) return {0, 0};
  // With moverSpeed 2 and kGain 2, 0.5 units left asks for speed 1, half stick; from 1 unit on it
  // is full stick.
  const float speed = std::min(last ? kGain * dist : moverSpeed, moverSpeed * kMaxStick);
  eng::Vector3 forward = eng::vec3::forward;
  if (eng::Transform* h = heading.get())
    forward = h->forward();
  else if (eng::Camera* cam = eng::Camera::main())
    forward = cam->transform().forward();
  return StickFor(error / dist * (speed / moverSpeed), forward);
}

}  // namespace autoplay
