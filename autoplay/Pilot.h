#pragma once
// The base of the autoplay pilots: demo and test robots that play a game
// through the player's own controls (PilotInput), press its widgets by path
// or handler (Widgets.h), and fly by the route markers of the scene
// (RouteMap, RouteFlyer). A pilot survives scene loads, writes each step to
// the log as "<its log name>: ...", and ends in one of two ways: done, or
// given up with a reason, which is reported as an engine error so that a
// headless run ends non-zero. With `quitWhenDone` either way ends the program.
#include <string>
#include <string_view>

#include "autoplay/PilotInput.h"
#include "engine/core/Component.h"

class Pilot : public eng::Component {
 public:
  bool quitWhenDone = true;  // end the program when through (the demo); tests keep it running

  void Awake() override;

  bool finished() const { return finished_; }  // done or given up
  const std::string& failure() const { return failure_; }

  // A line of the demo's narration (the terminal and the log): "<log name>: what".
  void Say(const std::string& what) const;
  // Gives up: lets go of the controls, reports "<log name>: gave up: why".
  void Fail(const std::string& why);
  // Through: logs "<log name>: done".
  void Finish();

  autoplay::PilotInput& input() { return input_; }

 protected:
  // The word the pilot's log lines start with.
  virtual std::string_view logName() const = 0;
  // Called once when the pilot finishes or gives up, before anything is reported.
  virtual void OnFinished(bool gaveUp) {}

  // The frame's common part, called first in Update: false when the pilot
  // does nothing else this frame (finished, releasing a click, waiting for a
  // click's effect, closing an advert screen).
  bool BeginFrame();

 private:
  autoplay::PilotInput input_;
  bool finished_ = false;
  std::string failure_;
};
