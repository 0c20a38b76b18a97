#include "flight/DesktopControls.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "flight/SliderUpDown.h"

DH_COMPONENT(DesktopControls) {
  t.field("slider", &DesktopControls::slider);
  t.field("dropButton", &DesktopControls::dropButton);
  t.field("climbValue", &DesktopControls::climbValue);
  t.field("sinkValue", &DesktopControls::sinkValue);
}

namespace {

using eng::KeyCode;

// Asked every frame: most frames no key is held or pressed at all.
bool AnyHeld(std::initializer_list<KeyCode> keys) {
  if (!eng::Input::anyKey()) return false;
  for (KeyCode k : keys)
    if (eng::Input::GetKey(k)) return true;
  return false;
}

bool AnyDown(std::initializer_list<KeyCode> keys) {
  if (!eng::Input::anyKeyDown()) return false;
  for (KeyCode k : keys)
    if (eng::Input::GetKeyDown(k)) return true;
  return false;
}

bool Pressable(const eng::Button* b) {
  return b && b->isActiveAndEnabled() && b->interactable && b->gameObject().activeInHierarchy();
}

// The shown button whose click runs the named handler, if any.
eng::Button* ButtonBoundTo(std::string_view method) {
  for (eng::Button* b : eng::FindObjectsOfType<eng::Button>()) {
    if (!Pressable(b)) continue;
    for (const eng::EventBinding& e : b->onClick.bindings)
      if (e.method == method) return b;
  }
  return nullptr;
}

}  // namespace

int DesktopControls::AltitudeKeys() {
  const bool up = AnyHeld({KeyCode::Space, KeyCode::R, KeyCode::JoystickButton5});
  const bool down = AnyHeld({KeyCode::LeftShift, KeyCode::F, KeyCode::JoystickButton4});
  return up == down ? 0 : (up ? 1 : -1);
}

bool DesktopControls::DropKeyDown() { return AnyDown({KeyCode::E, KeyCode::Return, KeyCode::JoystickButton0}); }

bool DesktopControls::BackKeyDown() {
  return AnyDown({KeyCode::Escape, KeyCode::JoystickButton1, KeyCode::JoystickButton7});
}

eng::Slider* DesktopControls::Altitude() {
  if (!slider)
    if (SliderUpDown* a = eng::FindObjectOfType<SliderUpDown>()) slider = a->Controller;
  return slider.get();
}

// Down, moves and up as a finger would cause them: the value first, then the
// pointer-down handler on the first press; the pointer-up handler on letting go.
void DesktopControls::Hold(eng::Slider& s, int direction) {
  if (direction != 0) {
    s.SetValue(direction > 0 ? climbValue : sinkValue);
    if (holding_ == 0) {
      eng::InvokeUIEvent(s.onPointerDown, "pointer-down handler", s);
      held_ = eng::Ref<eng::Slider>(&s);
    }
  } else if (holding_ != 0) {
    eng::InvokeUIEvent(s.onPointerUp, "pointer-up handler", s);
    held_ = {};
  }
  holding_ = direction;
}

void DesktopControls::Update() {
  eng::Slider* s = Altitude();
  int want = AltitudeKeys();
  // A hidden or switched-off slider (pause, the end of the mission) takes no keys;
  // one that a finger or the mouse holds is theirs.
  if (s && (!s->isActiveAndEnabled() || !s->interactable || s->isHeld())) want = 0;
  if (holding_ != 0 && held_.get() != s) {
    // The slider went away under the keys: let go of the old one.
    if (eng::Slider* old = held_.get()) eng::InvokeUIEvent(old->onPointerUp, "pointer-up handler", *old);
    holding_ = 0;
    held_ = {};
  }
  if (s && want != holding_) Hold(*s, want);

  if (DropKeyDown()) {
    eng::Button* drop = dropButton.get();
    if (!Pressable(drop)) drop = ButtonBoundTo("DropButton");
    if (drop) drop->Press();
  }
  if (BackKeyDown()) {
    if (eng::Button* resume = ButtonBoundTo("ResumeButton"))
      resume->Press();
    else if (eng::Button* pause = ButtonBoundTo("PauseButton"))
      pause->Press();
  }
}
