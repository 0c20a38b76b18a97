/*
 * Flies an enemy aircraft by writing a goal position into its FlightSystem and launching through
 * that system's WeaponController. Update refreshes the battle position, classifies the target's
 * movement, then runs one state: Patrol looks for a target, Attacking chases it, TurnPosition
 * breaks off, and Idle waits until the aircraft is near its goal. The states share one timer,
 * timestatetemp, restarted at each change of state. Start has to run first, since it finds the
 * flight and turns its autopilot on; without a flight Update does nothing.
 */
#include "aircombat/AIController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DH_COMPONENT(AIController) {
  t.field("Target", &AIController::Target);
  t.field("TimeToLock", &AIController::TimeToLock);
  t.field("AttackDirection", &AIController::AttackDirection);
  t.field("DistanceLock", &AIController::DistanceLock);
  t.field("DistanceAttack", &AIController::DistanceAttack);
  t.field("BattlePosition", &AIController::BattlePosition);
  t.field("CenterOfBattle", &AIController::CenterOfBattle);
  t.field("FlyDistance", &AIController::FlyDistance);
  t.field("AIstate", &AIController::AIstate);
  t.field("WeaponSelected", &AIController::WeaponSelected);
  t.field("AttackRate", &AIController::AttackRate);
  t.field("timestatetemp", &AIController::timestatetemp);
  t.field("timetolockcount", &AIController::timetolockcount);
  t.field("flight", &AIController::flight);
  t.field("attacking", &AIController::attacking);
  t.field("directionTurn", &AIController::directionTurn);
  t.field("targetHavior", &AIController::targetHavior);
  t.field("targetpositionTemp", &AIController::targetpositionTemp);
  t.field("dot", &AIController::dot);
  t.field("TargetTag", &AIController::TargetTag).atLeast(1);
  t.needsOnObject<FlightSystem>("a FlightSystem");
  t.needsOnObject<WeaponController>("a WeaponController");
}

void AIController::Start() {
  // TimeToLock is counted from here only; losing a target later does not start it again.
  timetolockcount = eng::Time::time();
  if (flight.empty()) flight = eng::Ref<FlightSystem>(GetComponent<FlightSystem>());
  if (FlightSystem* f = flight.get()) f->AutoPilot = true;
  timestatetemp = 0;
  if (CenterOfBattle.empty()) CenterOfBattle = eng::Ref<BattleCenter>(eng::FindObjectOfType<BattleCenter>());
}

int AIController::Launchers() const {
  FlightSystem* f = flight.get();
  WeaponController* w = f ? f->WeaponControl.get() : nullptr;
  return w ? static_cast<int>(w->WeaponLists.size()) : 0;
}

// Compares the target's position with the one stored by the last call, so the limits are per
// frame: a height change over 0.5 is Flying, at 60 frames a second more than 30 units a second.
// With no target the last result stays.
void AIController::TargetBehaviorCal() {
  FlightSystem* f = flight.get();
  if (eng::GameObject* t = Target.get()) {
    eng::Vector3 p = t->transform().position();
    if (glm::distance(p, targetpositionTemp) <= 0.00001f) targetHavior = TargetBehavior::Static;
    else targetHavior = TargetBehavior::Moving;
    if (std::abs(p.y - targetpositionTemp.y) > 0.5f) targetHavior = TargetBehavior::Flying;
    targetpositionTemp = p;
  }
  BattleCenter* c = CenterOfBattle.get();
  if (c && f && c->FixedFloor && f->PositionTarget.y < BattlePosition.y) f->PositionTarget.y = BattlePosition.y;
}

void AIController::Update() {
  FlightSystem* f = flight.get();
  if (!f) return;
  // Has to come before TargetBehaviorCal, which takes its height as the floor for the goal.
  if (BattleCenter* c = CenterOfBattle.get()) BattlePosition = c->transform().position();
  TargetBehaviorCal();
  eng::Vector3 own = transform().position();
  float now = eng::Time::time();
  switch (AIstate) {
    case AIState::Idle:
      if (glm::distance(f->PositionTarget, own) <= FlyDistance) {
        AIstate = AIState::Patrol;
        timestatetemp = now;
      }
      break;
    case AIState::Patrol:
      Patrol();
      break;
    case AIState::Attacking:
      if (eng::GameObject* t = Target.get()) {
        f->PositionTarget = t->transform().position();
        // A long approach does not time out, since shootTarget returns true beyond DistanceAttack.
        // Once the target has been in the cone the pilot gives up after 5 seconds, otherwise after
        // 7.
        if (!shootTarget(f->PositionTarget) && now > timestatetemp + (attacking ? 5.f : 7.f)) turnPosition();
      } else {
        AIstate = AIState::Patrol;
        timestatetemp = now;
      }
      // Checked last, so that leaving the area overrides a turn begun just above.
      if (glm::distance(BattlePosition, transform().position()) > FlyDistance) gotoCenter();
      break;
    case AIState::TurnPosition:
      if (now > timestatetemp + 7) {
        timestatetemp = now;
        AIstate = AIState::Attacking;
      }
      if (glm::distance(BattlePosition, own) > FlyDistance) gotoCenter();
      BreakOff();
      break;
  }
}

// Every tagged object is visited in order, every frame: each may be locked
// (once the lock delay is over) and each is fired at when in the cone.
void AIController::Patrol() {
  FlightSystem* f = flight.get();
  for (const std::string& tag : TargetTag) {
    // The engine keeps an index by tag: this costs the tagged objects, not the scene.
    for (eng::GameObject* o : eng::FindGameObjectsWithTag(tag)) {
      eng::Vector3 p = o->transform().position();
      float now = eng::Time::time();
      if (now > timetolockcount + TimeToLock && glm::distance(p, transform().position()) < DistanceLock &&
          !Target.get()) {
        // Draws 81 to 99 lock, 19 in 100, tried again for each object in reach every frame until
        // one succeeds.
        if (eng::Random::Range(0, 100) > 80) {
          Target = eng::Ref<eng::GameObject>(o);
          f->FollowTarget = true;
          AIstate = AIState::Attacking;
          timestatetemp = now;
          WeaponSelected = eng::Random::Range(0, Launchers());
        }
      }
      shootTarget(p);
    }
  }
}

// Relies on Update having checked the flight.
bool AIController::shootTarget(eng::Vector3 targetPos) {
  FlightSystem* f = flight.get();
  eng::Vector3 own = transform().position();
  dot = glm::dot(eng::SafeNormalize(targetPos - own), transform().forward());
  float d = glm::distance(targetPos, own);
  if (d > DistanceAttack) {
    f->SpeedUp();
    return true;
  }
  // dot is the cosine of the angle off the nose: the default 0.5 accepts up to 60 degrees to
  // either side.
  if (dot >= AttackDirection) {
    attacking = true;
    if (eng::Random::Range(0, 100) <= AttackRate)
      if (WeaponController* w = f->WeaponControl.get()) w->LaunchWeapon(WeaponSelected);
    // Closer than a third of the range, 100 units by default, the pilot breaks off even with a
    // shot.
    if (d < DistanceAttack / 3) turnPosition();
    return true;
  }
  WeaponSelected = eng::Random::Range(0, Launchers());
  return false;
}

void AIController::turnPosition() {
  // The upper bound is left out of the draw, so each component is -1, 0 or 1.
  directionTurn = {static_cast<float>(eng::Random::Range(-2, 1) + 1), static_cast<float>(eng::Random::Range(-2, 1) + 1),
                   static_cast<float>(eng::Random::Range(-2, 1) + 1)};
  AIstate = AIState::TurnPosition;
  timestatetemp = eng::Time::time();
  attacking = false;
}

void AIController::gotoCenter() {
  if (FlightSystem* f = flight.get()) f->PositionTarget = BattlePosition;
  timestatetemp = eng::Time::time();
  // Patrol locks only while Target is empty, so it has to be cleared here.
  Target = {};
  AIstate = AIState::Idle;
}

void AIController::BreakOff() {
  FlightSystem* f = flight.get();
  // Kept because the sum below also changes y. The goal rises by half of Speed per call, 25 units
  // at Speed 50, whichever way the nose points.
  float y0 = f->PositionTarget.y;
  if (targetHavior == TargetBehavior::Static) directionTurn.y = 0;
  f->PositionTarget += (transform().forward() + directionTurn) * f->Speed;
  f->PositionTarget.y = y0 + f->Speed * 0.5f;
}
