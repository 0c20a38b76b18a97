#pragma once
// The air-combat pilot: presses Play in the air-combat menu, then flies the
// player's aircraft through the player's own controls: the right mouse
// button once for the missile rack, a tap at the end of the throttle strip
// for full throttle, one finger dragging on the steering half and one
// resting on the fire half while the rack would lock on an enemy that the
// missiles already on their way will not bring down. It chases the enemy
// nearest ahead of the nose, pulls hard away from a missile closing on it,
// and keeps clear of the ground, the hills and the thin air above the
// fight. Done after KillsWanted kills; gives up when downed first or out of
// time.
#include <string_view>

#include "autoplay/Pilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class PlayerController;
class WeaponController;
class WeaponLauncher;

class AirPilot : public Pilot {
 public:
  int KillsWanted = 5;
  float TimeLimit = 900;  // seconds of game time in the battle
  float SteerDegrees = 10;    // an error this large or more gets the full drag
  float YawDamping = 0.6f;    // seconds of the error's rate added to it
  float PitchDamping = 0.3f;
  float EvadeDistance = 350;  // a missile closing on us nearer than this is dodged
  float TurnCost = 400;       // units of distance a target straight behind costs more than one ahead
  bool Trace = false;  // a log line of the aim every tenth frame

  void Update() override;

 protected:
  std::string_view logName() const override { return "AirPilot"; }
  void OnFinished(bool gaveUp) override;

 private:
  void InMenu();
  void InBattle();
  eng::GameObject* PickTarget(eng::Vector3 own, eng::Vector3 fwd);
  bool Evade(PlayerController& player);
  bool Arm(WeaponController* weapons);
  bool Throttle();
  eng::GameObject* LockOf(const WeaponLauncher& rack) const;
  bool MissilesWanted(const WeaponLauncher& rack, const eng::GameObject& self, eng::GameObject& enemy) const;
  void Steer(eng::Vector2 move);
  void Fire(bool on);
  void LiftAll();

  float battleStart_ = -1;
  int kills_ = 0;
  bool steering_ = false;
  eng::Vector2 finger_{0, 0};
  bool firing_ = false;
  int menuTries_ = 0;
  float lastYaw_ = 0, lastPitch_ = 0;
  bool hadError_ = false;
  bool evading_ = false, evadeDown_ = false;
  eng::Ref<eng::GameObject> target_;
  int armStep_ = 0, armTries_ = 0, throttleStep_ = 0;
};
