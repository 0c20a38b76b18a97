#pragma once
// Flies an object along the waypoints under PathFolder at constant speed: it
// always moves along its own nose and steers towards the current waypoint,
// snapping its heading or turning smoothly. A path is open (jump back to the
// start after the last point), closed (fly on to the first) or ping-pong
// (retrace it backwards). The waypoints are read once, on the first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class FollowPath : public eng::Component {
 public:
  eng::Ref<eng::GameObject> PathFolder;
  float speed = 3;
  float rotSpeed = 3;  // smooth turning, blend factor per second
  bool closedLoop = false;
  bool usePingpong = false;
  bool showPaths = true;
  int SlerpSegments = 20;  // most trail positions kept
  bool useSlerp = false;
  float slerpPoint = 0.1f;  // arrival, as a fraction of the segment, when turning smoothly
  int numpoints = 0;
  int curindex = 0;
  int once = 0;
  std::vector<eng::Vector3> waypoints;
  eng::Vector3 target{0, 0, 0};
  eng::Vector3 dir{0, 0, 0};
  float distofline = 0;
  float disttotarget = 0;
  float distnormal = 0;
  float turnam = 0;
  std::vector<eng::Vector3> purpleArray;  // trail of recent positions
  float ppoint = 1;
  int ptimes = 0;

  void Update() override;

  void RebuildWaypointList();
  void FindDistance();
  void MoveForward();
  void NextWayPoint();
  void DrawWaypoints();
};
