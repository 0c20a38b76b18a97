#pragma once
// The autoplay pilot's flying in a delivery mission: to the level's object
// along the scene's routes, down until the magnet picks it up, carrying it
// over its drop target, down to just above it and the drop button. The drone
// is flown as a player flies it: a finger on the on-screen joystick and the
// mouse held on the altitude slider.
#include <string>

#include "autoplay/Pilot.h"
#include "autoplay/RouteFlyer.h"
#include "autoplay/RouteMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace autoplay {

class DeliveryFlight {
 public:
  enum class Leg {
    ToObject,  // flying over the object to carry and lowering the magnet onto it
    Carry,     // flying the held object over its target and lowering it there
    Drop,      // releasing it and waiting for the delivery
  };

  // Below the height flown at by more than this the drone climbs before it travels.
  static constexpr float kTravelBand = 0.75f;
  // Close enough to the object's top for the pick; the held object over its target.
  static constexpr float kPickTolerance = 0.05f;
  static constexpr float kDropTolerance = 0.08f;
  // A held object is let go this far above its target's top.
  static constexpr float kDropClearance = 0.25f;
  // The drone counts as still when it moved less than this in one frame.
  static constexpr float kStillPerFrame = 0.004f;
  static constexpr int kSettleFrames = 5;
  // Frames the mission scene runs before the pilot looks at it (its parts start).
  static constexpr int kWarmUpFrames = 5;
  static constexpr int kMaxAttempts = 3;

  // Slider values inside the altitude bands: climb 1.0 and 0.4 units per
  // second, sink 0.4, 1.0 and 1.2 (band edges give no movement).
  static constexpr float kClimbFast = 0.45f;
  static constexpr float kClimbSlow = 0.7f;
  static constexpr float kSinkSlow = -0.45f;
  static constexpr float kSinkMid = -0.7f;
  static constexpr float kSinkFast = -0.9f;

  // Looks up the mission's pieces and routes for `level` once the scene's
  // parts have started: false while it waits, and when a piece is missing
  // (the pilot has then given up). Starts the first leg.
  bool Find(int level, Pilot& pilot);

  Leg leg() const { return leg_; }
  // Counts the legs begun: a change tells the pilot a new step of its run began.
  int legChanges() const { return legChanges_; }

  // One frame of the current leg. False when the pilot gave up.
  bool Step(Pilot& pilot);
  // The drone, the drop target and the magnet are still there; false (the
  // pilot has then given up) when one is gone.
  bool Alive(Pilot& pilot);

  // The slider value that moves the drone towards a height `error` away
  // (positive: up), 0 once it is close enough.
  static float SliderValueFor(float error);

 private:
  void BeginLeg(Leg leg, eng::Vector3 from, eng::Vector3 to);
  void KeepHeight(Pilot& pilot, float targetY, float currentY);
  void FlyTowards(Pilot& pilot, eng::Vector3 goal, eng::Vector3 controlled, float tolerance);
  bool ToObject(Pilot& pilot, eng::Vector3 d, bool still);
  bool Carry(Pilot& pilot, eng::Vector3 d, bool still);
  bool Drop(Pilot& pilot, eng::Vector3 d);

  std::string name_;  // of the object to carry
  Leg leg_ = Leg::ToObject;
  int legChanges_ = 0;
  int warmUp_ = 0;
  RouteMap routes_;
  RouteFlyer flyer_;
  eng::Ref<eng::GameObject> drone_, object_, target_, rayOrigin_;
  float halfHeight_ = 0;  // of the object to carry
  bool descending_ = false;
  int attempts_ = 0;
  int settledFrames_ = 0;
  bool dropPressed_ = false;
  bool sawWindow_ = false;
  eng::Vector3 lastDronePos_{0, 0, 0};
};

}  // namespace autoplay
