#pragma once
// The air-combat pilot: presses Play in the air-combat menu, then flies the
// player's aircraft with two fingers as a player would (one dragging on the
// steering half, one resting on the fire half while an enemy is in the gun
// sight), hunting the nearest enemy and keeping clear of the ground and the
// hills. Done after KillsWanted kills; gives up when downed first or out of time.
#include <string_view>

#include "autoplay/Pilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class AirPilot : public Pilot {
 public:
  int KillsWanted = 5;
  float TimeLimit = 900;  // seconds of game time in the battle
  float SteerDegrees = 10;    // an error this large or more gets the full drag
  float YawDamping = 0.6f;    // seconds of the error's rate added to it
  float PitchDamping = 0.3f;
  bool Trace = false;  // a log line of the aim every tenth frame

  void Update() override;

 protected:
  std::string_view logName() const override { return "AirPilot"; }
  void OnFinished(bool gaveUp) override;

 private:
  void InMenu();
  void InBattle();
  eng::GameObject* PickTarget(eng::Vector3 own) const;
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
};
