#pragma once
// The delivery game's autoplay pilot, the demo's player and a test robot. It
// plays one cycle with nothing but the controls a player has (Pilot): the
// menu's play button, the page and button of the chosen level (DeliveryMenu),
// the flight to the object, the pick under the magnet, the flight over its
// target and the drop (DeliveryFlight), the win panel's next button, and back
// in the menu a look at the level that opened. A recording of its run is
// therefore a timeline that replays the same game without it. Its log lines
// start with "autopilot: ".
#include <string>
#include <string_view>

#include "autoplay/DeliveryFlight.h"
#include "autoplay/Pilot.h"

class AutoPilot : public Pilot {
 public:
  enum class Stage {
    Menu,         // waiting for the menu's play button
    ChooseLevel,  // leafing to the level's page and pressing its button
    Loading,      // the mission scene is on its way
    ToObject,     // flying over the object to carry and lowering the magnet onto it
    Carry,        // flying the held object over its target
    Drop,         // releasing it and waiting for the delivery
    Won,          // pressing the win panel's next button
    Check,        // back in the menu: looking at the level that opened
    Done,
    Failed,
  };

  // Game seconds any one stage may take before the pilot gives up.
  static constexpr float kStageTimeout = 90.f;

  int level = 0;  // the level to play, 0..17

  // The demo's --level: sets the level before the pilot starts.
  void PlayLevel(int l);

  void Update() override;

  Stage stage() const { return stage_; }
  bool won() const { return won_; }
  // The mission's countdown, battery and health when the win panel came up.
  float secondsLeftAtWin() const { return secondsLeftAtWin_; }
  float batteryAtWin() const { return batteryAtWin_; }
  int healthAtWin() const { return healthAtWin_; }

 protected:
  std::string_view logName() const override { return "autopilot"; }
  void OnFinished(bool gaveUp) override { SetStage(gaveUp ? Stage::Failed : Stage::Done); }

 private:
  void SetStage(Stage s);
  void MissionStep();

  Stage stage_ = Stage::Menu;
  float stageStart_ = 0;
  bool started_ = false;
  bool won_ = false;
  float secondsLeftAtWin_ = 0, batteryAtWin_ = 0;
  int healthAtWin_ = 0;
  autoplay::DeliveryFlight flight_;
  int legChanges_ = 0;  // the flight's, when last looked at
};
