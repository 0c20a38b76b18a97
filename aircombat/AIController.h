#pragma once
// The enemy pilot: a four-state machine run once per frame that patrols,
// locks a tagged target, attacks it, breaks off, and returns to the battle
// area. It flies through the flight model's autopilot goal and fires
// through its weapon list.
#include <limits>
#include <string>
#include <vector>

#include "aircombat/BattleCenter.h"
#include "aircombat/FlightSystem.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

enum class AIState { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };
DH_ENUM(AIState, "Idle", "Patrol", "Attacking", "TurnPosition");

enum class TargetBehavior { Static = 0, Moving = 1, Flying = 2 };
DH_ENUM(TargetBehavior, "Static", "Moving", "Flying");

class AIController : public eng::Component {
 public:
  std::vector<std::string> TargetTag;
  eng::Ref<eng::GameObject> Target;
  float TimeToLock = 0;
  float AttackDirection = 0.5f;
  float DistanceLock = std::numeric_limits<float>::max();
  float DistanceAttack = 300;
  eng::Vector3 BattlePosition{0, 0, 0};
  eng::Ref<BattleCenter> CenterOfBattle;
  float FlyDistance = 1000;
  AIState AIstate = AIState::Patrol;
  int WeaponSelected = 0;
  int AttackRate = 80;
  float timestatetemp = 0;
  float timetolockcount = 0;
  eng::Ref<FlightSystem> flight;
  bool attacking = false;
  eng::Vector3 directionTurn{0, 0, 0};
  TargetBehavior targetHavior = TargetBehavior::Static;
  eng::Vector3 targetpositionTemp{0, 0, 0};
  float dot = 0;

  void Start() override;
  void Update() override;

  // Fires at targetPos when it is in range and in the nose cone; false when
  // in range but outside the cone.
  bool shootTarget(eng::Vector3 targetPos);
  void turnPosition();
  void gotoCenter();
  void TargetBehaviorCal();

 private:
  void Patrol();
  void BreakOff();
  int Launchers() const;
};
