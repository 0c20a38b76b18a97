#pragma once
// The pilot of the whole game's demo (`--demo --wing NAME`): starts on the
// opening screen, presses the card of each wing in its plan with the pointer,
// lets that wing's own pilot play it from the wing's first screen, and for a
// plan of several wings comes back through the wing's way home (the delivery
// menu's ALL GAMES, the room tour's title button, the air-combat pause and
// its menu's Back) to press the next card. Its log lines start with "opening: ".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/Pilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class OpeningPilot : public Pilot {
 public:
  // A wing of the demo: its --wing name and the scene of its first screen.
  struct Wing {
    const char* name;
    const char* menuScene;
  };
  static const std::vector<Wing>& Wings();  // delivery, roomtour, aircombat
  // Why --level cannot go with that wing's demo; empty when it can.
  static std::string LevelRefusal(const std::string& wing, std::optional<int> level);

  static constexpr float kStepTimeout = 60.f;  // game seconds for one press to take effect

  std::vector<std::string> Plan;  // wing names, in order
  std::optional<int> level;       // --level, for a plan of one wing

  void Update() override;

  // The wing being played (an index into Plan) and whether the demo is inside it.
  std::size_t current() const { return job_; }

 protected:
  std::string_view logName() const override { return "opening"; }

 private:
  enum class Stage { Card, Playing, Home };
  const Wing* WingOf(const std::string& name) const;
  void CardStep(const Wing& w);
  void PlayStep(const Wing& w);
  void HomeStep(const Wing& w);
  bool ClickText(const std::string& text);
  void PressBack();
  void SetStage(Stage s);

  Stage stage_ = Stage::Card;
  std::size_t job_ = 0;
  float since_ = 0;
  eng::Ref<eng::GameObject> wingPilot_;
  bool backHeld_ = false;  // the back key is down, to be let go next frame
};
