/*
 * Steers an object from waypoint to waypoint, one step a frame. Update reads the list while once
 * is 0; then MoveForward measures the distance left, turns and moves, and NextWayPoint picks a new
 * target when the share of the segment left falls below turnam. The methods share waypoints,
 * curindex and target, which must agree, because a segment is measured from target to the entry
 * before curindex.
 */
#include "paths/FollowPath.h"

#include <utility>

#include "engine/core/DebugLines.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

DH_COMPONENT(FollowPath) {
  t.field("PathFolder", &FollowPath::PathFolder).required();
  t.field("speed", &FollowPath::speed);
  t.field("rotSpeed", &FollowPath::rotSpeed);
  t.field("closedLoop", &FollowPath::closedLoop);
  t.field("usePingpong", &FollowPath::usePingpong);
  t.field("showPaths", &FollowPath::showPaths);
  t.field("SlerpSegments", &FollowPath::SlerpSegments);
  t.field("useSlerp", &FollowPath::useSlerp);
  t.field("slerpPoint", &FollowPath::slerpPoint);
  t.field("numpoints", &FollowPath::numpoints);
  t.field("curindex", &FollowPath::curindex);
  t.field("once", &FollowPath::once);
  t.field("waypoints", &FollowPath::waypoints);
  t.field("target", &FollowPath::target);
  t.field("dir", &FollowPath::dir);
  t.field("distofline", &FollowPath::distofline);
  t.field("disttotarget", &FollowPath::disttotarget);
  t.field("distnormal", &FollowPath::distnormal);
  t.field("turnam", &FollowPath::turnam);
  t.field("purpleArray", &FollowPath::purpleArray);
  t.field("ppoint", &FollowPath::ppoint);
  t.field("ptimes", &FollowPath::ptimes);
}

namespace {
// Depth first, the folder itself first; an inactive object hides its subtree.
void Collect(const eng::Transform& t, std::vector<eng::Vector3>& out) {
  out.push_back(t.position());
  for (const eng::Transform* c : t.children())
    if (c->gameObject().activeSelf()) Collect(*c, out);
}
}  // namespace

void FollowPath::Update() {
  if (showPaths) DrawWaypoints();
  if (once == 0) RebuildWaypointList();
  if (numpoints < 2) return;  // no path to fly
  MoveForward();
  turnam = useSlerp ? slerpPoint : 0.01f;
  // The share was measured before this frame's move. On a segment of 10 units, arrival means
  // within 0.1 units when snapping, or within 1 unit with the default slerpPoint.
  if (distnormal < turnam) NextWayPoint();
}

void FollowPath::RebuildWaypointList() {
  waypoints.clear();
  if (eng::GameObject* folder = PathFolder.get()) {
    Collect(folder->transform(), waypoints);
    waypoints.erase(waypoints.begin());  // the folder is no waypoint
  }
  numpoints = static_cast<int>(waypoints.size());
  // Set even when the list is too short, so the warning is logged once and the folder is not read
  // again unless once goes back to 0.
  once = 1;
  if (numpoints < 2) {
    // One point makes no segment to measure arrival by: the object stays put.
    Debug::LogWarning(gameObject().name() + ": FollowPath needs two or more waypoints under its PathFolder");
    return;
  }
  curindex = eng::Mathf::Clamp(curindex, 0, numpoints - 1);
  target = waypoints[curindex];
}

void FollowPath::FindDistance() {
  // Entry 0 has no predecessor, so its segment is measured from the last point, on an open path
  // too.
  const int prev = curindex == 0 ? numpoints - 1 : curindex - 1;
  distofline = glm::distance(target, waypoints[prev]);
  disttotarget = glm::distance(target, transform().position());
  distnormal = disttotarget / distofline;
}

void FollowPath::MoveForward() {
  FindDistance();
  eng::Transform& t = transform();
  dir = target - t.position();
  if (useSlerp) {
    if (glm::length(dir) > 0) {
      // With rotSpeed 3 and a frame of 0.02 s, 0.06 of the remaining turn is made. The clamp keeps
      // a long frame from turning past the target heading.
      const float k = eng::Mathf::Clamp01(rotSpeed * eng::Time::deltaTime());
      t.SetRotation(glm::normalize(glm::slerp(t.rotation(), eng::LookRotation(dir), k)));
    }
  } else {
    t.LookAt(target);
  }
  t.SetPosition(t.position() + t.forward() * (speed * eng::Time::deltaTime()));
}

void FollowPath::NextWayPoint() {
  if (++curindex >= numpoints) curindex = 0;
  // Ping-pong is tested first, so it wins over closedLoop. Points A, B, C, D become D, C, B, A;
  // with an odd count the middle one stays in place.
  if (usePingpong && curindex == 0) {
    for (int i = 0; i < numpoints / 2; ++i) std::swap(waypoints[i], waypoints[numpoints - 1 - i]);
    target = waypoints[0];  // the point just reached: the next frame heads on to [1]
  } else if (!closedLoop && curindex == 0) {
    curindex = 1;
    target = waypoints[1];
    transform().SetPosition(waypoints[0]);
    transform().LookAt(target);
  } else {
    target = waypoints[curindex];
  }
}

void FollowPath::DrawWaypoints() {
  // The trail is kept in play whether or not lines are drawn, so that turning
  // the development view on shows where the object has been.
  ppoint -= eng::Time::deltaTime();
  if (ppoint < 0) {
    purpleArray.push_back(transform().position());
    // ptimes follows the size of the trail: past the limit the oldest position goes and the count
    // steps back.
    if (++ptimes > SlerpSegments) {
      purpleArray.erase(purpleArray.begin());
      --ptimes;
    }
    // At speed 3 the wait is 0.25 s, so trail positions lie about 0.75 units apart at any positive
    // speed. Zero or negative speed gets a fixed wait instead of a bad division.
    ppoint = speed > 0 ? 0.75f / speed : 0.75f;
  }
  if (!eng::DebugLines::enabled()) return;
  const auto segment = [](eng::Vector3 a, eng::Vector3 b, eng::Color clear) {
    Debug::DrawLine(a, b, eng::Physics::Linecast(a, b) ? eng::Color::red() : clear);
  };
  for (int i = 0; i + 1 < numpoints; ++i) segment(waypoints[i], waypoints[i + 1], eng::Color::green());
  if (closedLoop && numpoints > 1) segment(waypoints[numpoints - 1], waypoints[0], eng::Color::blue());
  if (useSlerp)
    for (size_t i = 0; i + 1 < purpleArray.size(); ++i)
      Debug::DrawLine(purpleArray[i], purpleArray[i + 1], eng::Color(1, 0, 1));
}
