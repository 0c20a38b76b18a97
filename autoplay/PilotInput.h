#pragma once
// The player's controls, worked by a pilot as input events: pointer clicks at
// a widget's screen rectangle, the mouse held and dragged on a slider, a
// finger on an on-screen stick (or the stick's axes straight, when the scene
// has none). Everything reaches the game as the window's input would, so a
// recording of a pilot's run replays the same game without the pilot.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"

namespace autoplay {

class PilotInput {
 public:
  // Where clicks are told: "click <what>".
  std::function<void(const std::string&)> say;

  // The slider HoldSlider works and the stick Stick moves; either may be empty.
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::Joystick> joystick;
  // The axes a stick-less scene is steered by.
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  // Call first in every frame: true while a click is being released or the
  // pilot waits for a click's effect; the pilot then does nothing else.
  bool Busy();
  // Skips the next `frames` frames (a handler's effect shows a frame late).
  void Wait(int frames) { waitFrames_ = frames; }

  // A press now and a release in the next frame, as a finger's tap lands.
  // False (and nothing pressed) when the button is not pressable or has no area.
  bool Click(eng::Button* b, const std::string& what);
  void ClickAt(eng::Vector2 screenPoint, const std::string& what);
  // A windowed run's desktop advert screen is up: clicks its close button.
  // True when it did; a close button over one of the game's controls is left alone.
  bool CloseAdvert();

  // Holds the mouse on `slider` at `value` (pressing it first).
  void HoldSlider(float value);
  void ReleaseSlider();
  bool sliderHeld() const { return sliderHeld_; }

  // The stick at (h, v), each -1..1; a finger lands on its centre first.
  void Stick(eng::Vector2 hv);
  void LiftFinger();

  // Lets go of everything held.
  void ReleaseAll() {
    LiftFinger();
    ReleaseSlider();
  }

  // Screen point (pixels, origin top-left) where a pointer sets `value` on the slider.
  static eng::Vector2 SliderPoint(const eng::Slider& s, float value);

 private:
  void PointerTo(eng::Vector2 screenPoint, bool down, bool up);

  int waitFrames_ = 0;
  bool pendingRelease_ = false;
  eng::Vector2 releaseAt_{0, 0};
  bool sliderHeld_ = false;
  float sliderValue_ = 0;
  int sliderFrames_ = 0;  // since the press
  bool fingerDown_ = false;
  eng::Vector2 fingerAt_{0, 0};
  int fingerFrames_ = 0;
  bool advertLeftOpen_ = false;
};

}  // namespace autoplay
