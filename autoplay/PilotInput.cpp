#include "autoplay/PilotInput.h"

#include <algorithm>
#include <cmath>

#include "autoplay/Widgets.h"
#include "engine/core/Engine.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostModule.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UIModule.h"

namespace autoplay {

namespace {

eng::InputModule* InputDevice() {
  return eng::Engine::exists() ? eng::Engine::current().Get<eng::InputModule>() : nullptr;
}

// Screen rectangles are laid out lazily; a pilot reads them before the frame draws.
void RefreshLayout() {
  if (!eng::Engine::exists()) return;
  if (eng::UIModule* ui = eng::Engine::current().Get<eng::UIModule>()) ui->Refresh();
}

}  // namespace

bool PilotInput::Busy() {
  if (pendingRelease_) {
    PointerTo(releaseAt_, false, true);
    pendingRelease_ = false;
    // The click's handler runs in the next frame; look at its effect in the one after.
    waitFrames_ = 1;
    return true;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return true;
  }
  return false;
}

void PilotInput::PointerTo(eng::Vector2 p, bool down, bool up) {
  eng::InputModule* in = InputDevice();
  if (!in) return;
  // Interface rectangles count rows from the top; pointer positions from the bottom.
  in->MouseMove(p.x, static_cast<float>(eng::Screen::height()) - p.y);
  if (down) in->MouseButton(0, true);
  if (up) in->MouseButton(0, false);
}

bool PilotInput::Click(eng::Button* b, const std::string& what) {
  if (!Pressable(b)) return false;
  RefreshLayout();
  const eng::Rect r = b->screenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  ClickAt(r.center(), what);
  return true;
}

void PilotInput::ClickAt(eng::Vector2 p, const std::string& what) {
  if (say) say("click " + what);
  Stick({0, 0});
  // Down now, up in the next frame, as a finger's press and release land.
  PointerTo(p, true, false);
  pendingRelease_ = true;
  releaseAt_ = p;
}

bool PilotInput::CloseAdvert() {
  eng::HostModule* hm = eng::CurrentHost();
  auto* desktop = hm ? dynamic_cast<eng::DesktopHost*>(&hm->host()) : nullptr;
  if (!desktop || !(desktop->interstitial().showing() || desktop->rewarded().showing())) return false;
  // Where the desktop host draws the screen's close button, in its top-right corner.
  const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  const float button = std::max(40.f, std::min(w, h) * 0.08f);
  const eng::Vector2 close{w - button * 1.5f, button};
  // A press there reaches the game's own controls too: leave the screen up
  // rather than press one of them by accident.
  for (eng::UIElement* e : eng::FindObjectsOfType<eng::UIElement>())
    if (e->TakesPointer() && e->isActiveAndEnabled() && e->screenRect().Contains(close)) {
      if (!advertLeftOpen_ && say) say("an advert screen is up over a control of the game: leaving it open");
      advertLeftOpen_ = true;
      return false;
    }
  ClickAt(close, "the advert screen's close button");
  return true;
}

eng::Vector2 PilotInput::SliderPoint(const eng::Slider& s, float value) {
  const eng::Rect& r = s.screenRect();
  const float span = s.maxValue - s.minValue;
  const float t = span != 0.f ? eng::Mathf::Clamp01((value - s.minValue) / span) : 0.f;
  const eng::Vector2 mid = r.center();
  switch (s.direction) {
    case eng::SliderDirection::LeftToRight: return {r.x + t * r.width, mid.y};
    case eng::SliderDirection::RightToLeft: return {r.x + (1.f - t) * r.width, mid.y};
    case eng::SliderDirection::BottomToTop: return {mid.x, r.y + (1.f - t) * r.height};
    case eng::SliderDirection::TopToBottom: return {mid.x, r.y + t * r.height};
  }
  return mid;
}

void PilotInput::HoldSlider(float value) {
  eng::Slider* s = slider.get();
  if (!s) return;
  if (sliderHeld_ && ++sliderFrames_ > 3 && !s->isHeld()) {
    // The press landed on something over the slider (a hit picture): let go and press again.
    ReleaseSlider();
    return;
  }
  if (!sliderHeld_) {
    RefreshLayout();
    PointerTo(SliderPoint(*s, value), true, false);
    sliderHeld_ = true;
    sliderFrames_ = 0;
  } else if (value != sliderValue_) {
    PointerTo(SliderPoint(*s, value), false, false);
  }
  sliderValue_ = value;
}

void PilotInput::ReleaseSlider() {
  if (!sliderHeld_) return;
  if (eng::Slider* s = slider.get())
    PointerTo(SliderPoint(*s, 0.f), false, true);
  else
    PointerTo({0, 0}, false, true);
  sliderHeld_ = false;
  sliderValue_ = 0;
}

void PilotInput::Stick(eng::Vector2 hv) {
  eng::Joystick* js = joystick.get();
  if (!js || !js->isActiveAndEnabled()) {
    LiftFinger();
    eng::Input::SetVirtualAxis(horizontalAxis, hv.x);
    eng::Input::SetVirtualAxis(verticalAxis, hv.y);
    return;
  }
  eng::InputModule* in = InputDevice();
  if (!in) return;
  if (fingerDown_ && ++fingerFrames_ > 3 && !js->isHeld()) {
    // The touch did not take hold of the stick: lift and touch again.
    LiftFinger();
    return;
  }
  const eng::Rect r = js->screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  const float len = std::hypot(hv.x, hv.y);
  if (len > 1.f) hv /= len;
  // The knob's offset from the centre, as a fraction of the half-size; y grows downwards on screen.
  const eng::Vector2 p{r.center().x + hv.x * r.width * 0.5f, r.center().y - hv.y * r.height * 0.5f};
  const float h = static_cast<float>(eng::Screen::height());
  if (!fingerDown_) {
    // A touch lands on the stick's centre, then drags the knob.
    in->TouchEvent(0, eng::TouchPhase::Began, r.center().x, h - r.center().y);
    fingerDown_ = true;
    fingerFrames_ = 0;
    fingerAt_ = r.center();
  }
  if (p != fingerAt_) {
    in->TouchEvent(0, eng::TouchPhase::Moved, p.x, h - p.y);
    fingerAt_ = p;
  }
}

void PilotInput::LiftFinger() {
  if (!fingerDown_) return;
  if (eng::InputModule* in = InputDevice())
    in->TouchEvent(0, eng::TouchPhase::Ended, fingerAt_.x, static_cast<float>(eng::Screen::height()) - fingerAt_.y);
  fingerDown_ = false;
}

}  // namespace autoplay
