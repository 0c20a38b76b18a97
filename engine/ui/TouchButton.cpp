/*
 * Lets one pointer at a time hold a virtual input button: PointerDown claims it, Publish writes
 * true while held, and every way of letting go ends in Release.
 */
#include "engine/ui/TouchButton.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace eng {

bool TouchButton::PointerDown(const PointerEvent& e) {
  if (isHeld()) return false;
  heldBy_ = e.id;
  return true;
}

// Where the pointer lifts is ignored, so sliding off the button first still releases it.
void TouchButton::PointerUp(const PointerEvent& e, bool) {
  if (e.id == heldBy_) Release();
}

void TouchButton::Release() {
  // Disabling an unheld button must not write false over another widget holding the same name.
  if (heldBy_ == kNone) return;
  heldBy_ = kNone;
  // Written at once: a hidden button gets no more frames to say so.
  if (!buttonName.empty()) Input::SetVirtualButton(buttonName, false);
}

void TouchButton::Publish() {
  if (buttonName.empty()) return;
  if (isHeld()) Input::SetVirtualButton(buttonName, true);
}

void TouchButton::Record(std::vector<DrawItem>& out) {
  DrawItem& d = out.emplace_back();
  d.kind = picture ? DrawKind::Picture : DrawKind::Rect;
  d.rect = screenRect();
  d.SetPicture(picture.get());
  d.color = isHeld() ? pressedColor : color;
}

DH_COMPONENT(TouchButton) {
  t.field("buttonName", &TouchButton::buttonName);
  t.field("picture", &TouchButton::picture);
  t.field("color", &TouchButton::color);
  t.field("pressedColor", &TouchButton::pressedColor);
}

}  // namespace eng
