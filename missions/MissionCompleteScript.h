#pragma once
// The win panel's buttons: back to the menu with the next level unlocked and
// selected (menu and next), or play the mission again.
#include "engine/core/Component.h"

class MissionCompleteScript : public eng::Component {
 public:
  void ManuButton();
  void NextButton();
  void RestartButton();

 private:
  // Resets the delivery count and moves the progress on; returns the new level.
  int LeaveWonMission();
};
