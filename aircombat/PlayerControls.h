#pragma once
// What the two player controllers (PlayerController on a FlightSystem,
// PlayerWithBullets on an AutoFire) share: the four touch areas, the touch
// and desktop mappings and the how-to buttons, over the flight type F and its
// weapon list, reached through `weapons`.
#include <string>

#include "aircombat/FlightView.h"
#include "aircombat/MouseLock.h"
#include "aircombat/TouchScreenVal.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIStyle.h"

namespace aircombat {

// Keys, pad or mouse buttons other than the finger's were used this frame:
// the desktop mapping steers in place of the touch mapping.
inline bool DesktopInUse() {
  if (!TouchScreenVal::Fingers().empty()) return false;
  return eng::Input::GetDeviceAxisRaw("Horizontal") != 0 || eng::Input::GetDeviceAxisRaw("Vertical") != 0 ||
         eng::Input::GetButton("Fire1") || eng::Input::GetButtonDown("Fire2") ||
         eng::Input::GetKeyDown(eng::KeyCode::C);
}

// The four areas for the screen as it is now: steering (left half but the
// top 100 pixels), fire (right half), the top of the left half, and the
// throttle strip (bottom 50 pixels of the left half, inside the steering area).
inline void SetupAreas(TouchScreenVal& controllerTouch, TouchScreenVal& fireTouch, TouchScreenVal& switchTouch,
                       TouchScreenVal& sliceTouch) {
  float H = static_cast<float>(eng::Screen::height());
  float half = static_cast<float>(eng::Screen::width() / 2);
  controllerTouch = TouchScreenVal({0, 0, half, H - 100});
  fireTouch = TouchScreenVal({half, 0, half, H});
  switchTouch = TouchScreenVal({0, H - 100, half, 100});
  sliceTouch = TouchScreenVal({0, 0, half, 50});
}

// The touch mapping; `fire` launches the current weapon.
template <class F, class Fire>
void MobileMapping(F& flight, bool simple, bool tilt, float sensitivity, TouchScreenVal& controllerTouch,
                   TouchScreenVal& fireTouch, TouchScreenVal& switchTouch, TouchScreenVal& sliceTouch, Fire fire) {
  flight.SimpleControl = simple;
  if (tilt) {
    eng::Vector3 a = eng::Input::acceleration();
    eng::Vector2 c = eng::Vector2{a.x, (a.y + 0.3f) * 0.5f} * sensitivity;
    flight.FixedX = false;
    flight.FixedY = false;
    flight.FixedZ = true;
    flight.AxisControl(c);
    flight.TurnControl(c.x);
  } else {
    flight.FixedX = true;
    flight.FixedY = false;
    flight.FixedZ = true;
    eng::Vector2 d = controllerTouch.OnDragDirection(true);
    float len = glm::length(d);
    if (len > 1) d /= len;
    flight.AxisControl(eng::Vector2{d.x, -d.y} * sensitivity * 0.7f);
    flight.TurnControl(d.x * sensitivity * 0.3f);
  }
  sliceTouch.OnDragDirection(true);
  flight.SpeedUp(sliceTouch.slideVal.x);
  if (fireTouch.OnTouchPress()) fire();
  switchTouch.OnTouchPress();  // polled; nothing is bound to it yet
}

template <class F, class Fire, class Switch>
void DesktopMapping(F& flight, bool simple, bool directVelBack, FlightView* view, bool withFireButtons, Fire fire,
                    Switch switchWeapon) {
  // The pointer stays free: on a desktop it is also the finger that works
  // the touch areas, and the pause screen's buttons need it.
  flight.SimpleControl = simple;
  flight.AxisControl({eng::Input::GetAxis("Mouse X"), eng::Input::GetAxis("Mouse Y")});
  if (simple) {
    flight.DirectVelocity = false;
    flight.TurnControl(eng::Input::GetAxis("Mouse X"));
  } else {
    flight.DirectVelocity = directVelBack;
  }
  flight.TurnControl(eng::Input::GetAxis("Horizontal"));
  flight.SpeedUp(eng::Input::GetAxis("Vertical"));
  if (withFireButtons) {
    if (eng::Input::GetButton("Fire1")) fire();
    if (eng::Input::GetButtonDown("Fire2")) switchWeapon();
  }
  if (eng::Input::GetKeyDown(eng::KeyCode::C) && view) view->SwitchCameras();
}

inline const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace aircombat
