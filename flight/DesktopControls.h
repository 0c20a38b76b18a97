#pragma once
// Keyboard and game-pad play of the mission on a desktop. The joystick's axes
// already read the arrow keys, WASD and the left stick (content/input.yaml);
// this adds the rest of the phone's controls:
//   Space / R / pad RB       hold the altitude slider up (climb)
//   LeftShift / F / pad LB   hold it down (sink)
//   E / Return / pad A       the drop button
//   Escape / pad B / Start   the phone's back button: pause, or resume when paused
// Keys work the slider through its own value and pointer handlers, as a
// finger on it would, and press the buttons the scene binds; the on-screen
// controls keep working under the mouse and fingers.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

class DesktopControls : public eng::Component {
 public:
  // Slider values the keys hold: inside the bands that climb and sink 1.0 unit per second.
  static constexpr float kClimbValue = 0.45f;
  static constexpr float kSinkValue = -0.7f;

  eng::Ref<eng::Slider> slider;      // the altitude slider; empty: the one the altitude control uses
  eng::Ref<eng::Button> dropButton;  // empty: the shown button bound to the drop handler
  float climbValue = kClimbValue;
  float sinkValue = kSinkValue;

  // +1 while a climb key is held, -1 for a sink key, 0 for none or both.
  static int AltitudeKeys();
  static bool DropKeyDown();
  static bool BackKeyDown();

  void Update() override;

 private:
  eng::Slider* Altitude();
  void Hold(eng::Slider& s, int direction);
  int holding_ = 0;  // the direction the keys hold the slider in; 0 when they do not
  eng::Ref<eng::Slider> held_;
};
