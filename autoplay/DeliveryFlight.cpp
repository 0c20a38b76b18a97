/*
 * Flies the object to its target leg by leg, with Step running one frame of the current leg. Find
 * must have succeeded first, and Alive must be checked before each Step, which uses the drone
 * without a null test. ToObject and Carry each have two phases split by descending_: travel at the
 * route's height, then sink once still over the goal. The game's own statics tell when the object
 * is picked and when the release window closes. A lost or missed object leads back to ToObject.
 */
#include "autoplay/DeliveryFlight.h"

#include <cmath>
#include <cstdio>

#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "autoplay/LogNumbers.h"
#include "autoplay/Widgets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Joystick.h"
#include "flight/JoystickMover.h"
#include "flight/SliderUpDown.h"
#include "missions/RayCastingForDetect.h"
#include "missions/TimeDownTime.h"

namespace autoplay {

namespace {

using autoplay::Fmt;

// The using-declaration above keeps the number overloads visible; without it this overload would
// hide them and its own body would not compile.
std::string Fmt(eng::Vector3 p) { return "(" + Fmt(p.x, 2) + ", " + Fmt(p.y, 2) + ", " + Fmt(p.z, 2) + ")"; }

// Half the height of an object's box, in world units.
float HalfHeight(eng::GameObject& go) {
  // The absolute value keeps the height positive under a mirrored scale. Without a box the object
  // counts as one unit high before scaling, so a scale of 0.8 gives 0.4.
  const float sy = std::fabs(go.transform().lossyScale().y);
  if (auto* box = go.GetComponent<eng::BoxCollider>()) return box->size->y * sy * 0.5f;
  return sy * 0.5f;
}

// The box centre is a local offset and has to be scaled too: position 1, centre 0.5, size 1 and
// scale 2 give 1 + 1 + 1 = 3. Rotation is not considered.
float TopOf(eng::GameObject& go) {
  float centre = go.transform().position().y;
  if (auto* box = go.GetComponent<eng::BoxCollider>()) centre += box->center->y * go.transform().lossyScale().y;
  return centre + HalfHeight(go);
}

const std::vector<eng::Ref<eng::GameObject>>* TargetList(const RayCastingForDetect& rc, std::string_view name) {
  if (name == "_RectsForPicking") return &rc._RectsForPicking;
  if (name == "_RectsForPickingLivingRoom") return &rc._RectsForPickingLivingRoom;
  if (name == "_RectsForPickingComputerTable") return &rc._RectsForPickingComputerTable;
  return nullptr;
}

}  // namespace

// Errors within 0.04 either way give 0, which stops the drone from hunting around its height. An
// error of 0.5 gives kClimbSlow and -0.5 gives kSinkMid. The larger climb value is the slower one,
// so the constants cannot be ordered by size.
float DeliveryFlight::SliderValueFor(float error) {
  if (error > 0.6f) return kClimbFast;
  if (error > 0.04f) return kClimbSlow;
  if (error < -1.f) return kSinkFast;
  if (error < -0.3f) return kSinkMid;
  if (error < -0.04f) return kSinkSlow;
  return 0.f;
}

bool DeliveryFlight::Find(int level, Pilot& pilot) {
  // Counts calls, so it relies on being called once per frame: the first four return false and the
  // fifth does the lookup.
  if (++warmUp_ < kWarmUpFrames) return false;
  SliderUpDown* altitude = eng::FindObjectOfType<SliderUpDown>();
  JoystickMover* mover = eng::FindObjectOfType<JoystickMover>();
  RayCastingForDetect* magnet = eng::FindObjectOfType<RayCastingForDetect>();
  if (!altitude || !altitude->Drone.get() || !altitude->Controller.get()) {
    pilot.Fail("the mission scene has no altitude slider with its drone");
    return false;
  }
  if (!mover) {
    pilot.Fail("the mission scene has no joystick mover");
    return false;
  }
  if (!magnet || !magnet->raycastObject.get()) {
    pilot.Fail("the mission scene has no magnet");
    return false;
  }
  const progress::LevelInfo& info = progress::LevelTable()[level];
  eng::GameObject* object = eng::Find(info.objectName);
  const auto* targets = TargetList(*magnet, info.dropTargetList);
  // A negative index becomes a huge unsigned value and fails the size test, so it ends as a
  // missing target like an unknown list name.
  eng::GameObject* target =
      targets && static_cast<std::size_t>(info.dropTargetIndex) < targets->size()
          ? (*targets)[static_cast<std::size_t>(info.dropTargetIndex)].get()
          : nullptr;
  if (!object || !target) {
    pilot.Fail(std::string("the mission scene lacks \"") + info.objectName + "\" or its drop target");
    return false;
  }
  std::string error;
  auto routes = RouteMap::FromScene(&error);
  if (!routes) {
    pilot.Fail(error);
    return false;
  }
  routes_ = std::move(*routes);
  name_ = info.objectName;
  drone_ = altitude->Drone;
  rayOrigin_ = magnet->raycastObject;
  PilotInput& in = pilot.input();
  in.slider = altitude->Controller;
  // The stick is recognised by its axis names; if several match, the last one found is used.
  for (eng::Joystick* js : eng::FindObjectsOfType<eng::Joystick>())
    if (js->horizontalAxis == "Horizontal" && js->verticalAxis == "Vertical") in.joystick = eng::Ref<eng::Joystick>(js);
  flyer_.heading = mover->heading;
  flyer_.moverSpeed = mover->speed > 0 ? mover->speed : 1.f;
  object_ = object->ref();
  target_ = target->ref();
  halfHeight_ = HalfHeight(*object);
  // Gives the first Step a real position to measure movement from.
  lastDronePos_ = drone_.get()->transform().position();
  pilot.Say(std::string("in the mission: \"") + info.objectName + "\" at " + Fmt(object->transform().position()) +
            ", its target \"" + target->name() + "\" at " + Fmt(target->transform().position()) +
            ", the countdown at " + Fmt(TimeDownTime::m_leftTime) + " s");
  BeginLeg(Leg::ToObject, lastDronePos_, object->transform().position());
  return true;
}

// attempts_ is deliberately left alone here: the limit covers missed picks and missed drops
// together over the whole mission.
void DeliveryFlight::BeginLeg(Leg leg, eng::Vector3 from, eng::Vector3 to) {
  leg_ = leg;
  ++legChanges_;
  descending_ = false;
  settledFrames_ = 0;
  flyer_.Start(routes_.Route(from, to));
}

void DeliveryFlight::KeepHeight(Pilot& pilot, float targetY, float currentY) {
  pilot.input().HoldSlider(SliderValueFor(targetY - currentY));
}

// `controlled` is the point to bring over the goal, not the drone's centre: the magnet's ray
// origin for a pick, the held object for a drop.
void DeliveryFlight::FlyTowards(Pilot& pilot, eng::Vector3 goal, eng::Vector3 controlled, float tolerance) {
  pilot.input().Stick(flyer_.Steer(goal, controlled, tolerance));
}

// The carried object is not tested, because ToObject and Carry handle its loss themselves.
bool DeliveryFlight::Alive(Pilot& pilot) {
  if (!drone_.get() || !target_.get() || !rayOrigin_.get()) {
    pilot.Fail("the drone or the drop target is gone");
    return false;
  }
  return true;
}

bool DeliveryFlight::Step(Pilot& pilot) {
  const eng::Vector3 d = drone_.get()->transform().position();
  // Height counts as well as sideways movement. At 60 frames per second the limit equals 0.24
  // units per second, so even the slowest sink is not still.
  const bool still = glm::length(d - lastDronePos_) < kStillPerFrame;
  lastDronePos_ = d;
  switch (leg_) {
    case Leg::ToObject: return ToObject(pilot, d, still);
    case Leg::Carry: return Carry(pilot, d, still);
    case Leg::Drop: return Drop(pilot, d);
  }
  return true;
}

bool DeliveryFlight::ToObject(Pilot& pilot, eng::Vector3 d, bool still) {
  eng::GameObject* object = object_.get();
  eng::GameObject* target = target_.get();
  eng::GameObject* origin = rayOrigin_.get();
  if (!object) {
    pilot.Fail("\"" + name_ + "\" is gone");
    return false;
  }
  if (RayCastingForDetect::ObjectPicked == name_) {
    pilot.Say("picked \"" + name_ + "\"; carrying it to \"" + target->name() + "\"");
    BeginLeg(Leg::Carry, d, target->transform().position());
    return true;
  }
  const float cruise = flyer_.height();
  const eng::Vector3 o = object->transform().position();
  const eng::Vector3 r = origin->transform().position();
  if (!descending_) {
    KeepHeight(pilot, cruise, d.y);
    // With a cruise height of 5 the stick stays centred until the drone is above 4.25, so it rises
    // before it travels.
    if (d.y > cruise - kTravelBand) FlyTowards(pilot, o, r, kPickTolerance);
    else pilot.input().Stick({0, 0});
    // Being still matters as much as being close: a drone merely drifting across the object would
    // slide off it while sinking.
    if (flyer_.onLastLeg() && RouteFlyer::Flat(o, r) < kPickTolerance && still) {
      descending_ = true;
      pilot.Say("over \"" + name_ + "\": lowering the magnet");
    }
    return true;
  }
  FlyTowards(pilot, o, r, kPickTolerance);
  // Height of the ray origin above the object's top; negative once it has sunk below it.
  const float gap = r.y - TopOf(*object);
  if (gap < -0.3f) {
    // Went past it: up again and another try.
    if (++attempts_ >= kMaxAttempts) {
      pilot.Fail("the magnet missed \"" + name_ + "\" " + std::to_string(attempts_) + " times");
      return false;
    }
    pilot.Say("missed \"" + name_ + "\"; climbing for another try");
    descending_ = false;
    return true;
  }
  // Sinking pauses when the magnet is more than 0.1 off to the side, while the steering above goes
  // on correcting it.
  if (RouteFlyer::Flat(o, r) > kPickTolerance * 2) pilot.input().HoldSlider(0.f);
  else pilot.input().HoldSlider(gap > 1.f ? kSinkFast : kSinkSlow);
  return true;
}

bool DeliveryFlight::Carry(Pilot& pilot, eng::Vector3 d, bool still) {
  eng::GameObject* object = object_.get();
  eng::GameObject* target = target_.get();
  // A loss on the way does not count as an attempt. If the object no longer exists, the drone's
  // own position stands in as the goal and ToObject gives up on the next Step.
  if (!object || RayCastingForDetect::ObjectPicked != name_) {
    pilot.Say("lost \"" + name_ + "\" on the way; going back for it");
    BeginLeg(Leg::ToObject, d, object ? object->transform().position() : d);
    return true;
  }
  const float cruise = flyer_.height();
  const eng::Vector3 h = object->transform().position();
  const eng::Vector3 t = target->transform().position();
  if (!descending_) {
    KeepHeight(pilot, cruise, d.y);
    if (d.y > cruise - kTravelBand) FlyTowards(pilot, t, h, kDropTolerance);
    else pilot.input().Stick({0, 0});
    if (flyer_.onLastLeg() && RouteFlyer::Flat(t, h) < kDropTolerance && still) {
      descending_ = true;
      pilot.Say("over \"" + target->name() + "\": lowering \"" + name_ + "\"");
    }
    return true;
  }
  FlyTowards(pilot, t, h, kDropTolerance);
  // Compares the wanted height of the object's underside with its present one. Target top 1,
  // object centre 2 and half height 0.3 give 1.25 - 1.7 = -0.45, so the drone sinks by that much.
  const float error = TopOf(*target) + kDropClearance - (h.y - halfHeight_);
  KeepHeight(pilot, d.y + error, d.y);
  // The frames must be consecutive, as one bad frame resets the count. The 0.05 limit is a little
  // wider than the slider's 0.04 rest band, so a drone at rest can meet it.
  settledFrames_ =
      (std::fabs(error) < 0.05f && RouteFlyer::Flat(t, h) < kDropTolerance && still) ? settledFrames_ + 1 : 0;
  if (settledFrames_ >= kSettleFrames) {
    // Set by hand instead of through BeginLeg because this leg needs no route. The slider is let
    // go first, since the mouse that held it has to click the drop button.
    leg_ = Leg::Drop;
    ++legChanges_;
    descending_ = false;
    settledFrames_ = 0;
    dropPressed_ = false;
    sawWindow_ = false;
    pilot.input().Stick({0, 0});
    pilot.input().ReleaseSlider();
    pilot.input().Wait(1);
  }
  return true;
}

bool DeliveryFlight::Drop(Pilot& pilot, eng::Vector3 d) {
  eng::GameObject* object = object_.get();
  if (!dropPressed_) {
    eng::Button* drop = ButtonBoundTo("DropButton", "RayCastingForDetect");
    if (!drop) {
      pilot.Fail("the mission scene has no drop button");
      return false;
    }
    if (pilot.input().Click(drop, "the drop button")) dropPressed_ = true;
    return true;
  }
  // The flag must be seen on before off means anything; otherwise the frames before the release
  // starts would look like a miss. A delivery is noticed by AutoPilot::MissionStep through the
  // score, before it calls Step.
  if (RayCastingForDetect::Flage) sawWindow_ = true;
  if (sawWindow_ && !RayCastingForDetect::Flage) {
    // The release window closed without a delivery: pick it up again.
    if (++attempts_ >= kMaxAttempts) {
      pilot.Fail("\"" + name_ + "\" missed its target " + std::to_string(attempts_) + " times");
      return false;
    }
    pilot.Say("\"" + name_ + "\" missed its target; picking it up again");
    BeginLeg(Leg::ToObject, d, object ? object->transform().position() : d);
  }
  return true;
}

}  // namespace autoplay
