#pragma once
// The house's way up and down for the room-tour drone: the climb keys (G and
// pad button 0 up, B and pad button 1 down), the pad's "bty" axis and the
// on-screen "Vertical2" stick move the drone between the floor and ceiling
// guards while play is on. The drone controller itself never climbs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class kontroller;

class TourLift : public eng::Component {
 public:
  float speed = 1.5f;     // units per second at full input
  float lowest = 9.2f;    // drone centre never below this
  float highest = 15.6f;  // nor above this

  void Update() override;
  // The climb input of this frame, -1 (down) .. 1 (up).
  static float Input();

 private:
  eng::Ref<kontroller> drone_;  // the controller beside it, kept from the last look
};
