#pragma once
// Flying a route with a stick: the stick a pilot holds to carry a point that
// travels with its craft along the way points of a route (RouteMap::Route),
// full speed through the way points before the last, in proportion to the
// distance left on the last leg. The stick's "up" follows a heading (the
// camera's forward, usually), so the route is flown whatever way it looks.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace autoplay {

class RouteFlyer {
 public:
  // Close enough to a way point on the way through.
  static constexpr float kPassRadius = 0.6f;
  // Proportional gain on the last leg's distance, per second, and the fastest
  // the flyer asks for, as a fraction of full stick.
  static constexpr float kGain = 2.f;
  static constexpr float kMaxStick = 1.f;

  float moverSpeed = 2.f;            // units per second at full stick
  eng::Ref<eng::Transform> heading;  // whose forward is the stick's up; empty: the main camera's

  void Start(std::vector<eng::Vector3> route);
  const std::vector<eng::Vector3>& route() const { return route_; }
  // On the leg to the route's end.
  bool onLastLeg() const { return index_ + 1 >= route_.size(); }
  // The height of the way point flown to (its marker's height); 0 without a route.
  float height() const { return route_.empty() ? 0.f : route_[index_].y; }

  // The stick (h, v) that carries `controlled` along the route, to `goal` on
  // the last leg (the route's end, or a point that moved since, such as an
  // object's top); (0, 0) within half of `tolerance` of it.
  eng::Vector2 Steer(eng::Vector3 goal, eng::Vector3 controlled, float tolerance);

  // Stick values (h, v) that move along the level direction `dir` under a
  // heading whose forward is `forward`.
  static eng::Vector2 StickFor(eng::Vector3 dir, eng::Vector3 forward);
  static float Flat(eng::Vector3 a, eng::Vector3 b);

 private:
  std::vector<eng::Vector3> route_;
  std::size_t index_ = 0;
};

}  // namespace autoplay
