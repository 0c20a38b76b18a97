#include "engine/ui/Joystick.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace eng {

bool Joystick::PointerDown(const PointerEvent& e) {
  if (isHeld()) return false;
  heldBy_ = e.id;
  Move(e.position);
  return true;
}

void Joystick::PointerUp(const PointerEvent& e, bool) {
  if (e.id == heldBy_) Release();
}

void Joystick::Release() {
  if (heldBy_ == kNone && value_ == Vector2(0, 0)) return;
  heldBy_ = kNone;
  value_ = {0, 0};
  // Written at once: a hidden stick gets no more frames to say so.
  if (!horizontalAxis.empty()) Input::SetVirtualAxis(horizontalAxis, 0.f);
  if (!verticalAxis.empty()) Input::SetVirtualAxis(verticalAxis, 0.f);
}

void Joystick::Move(Vector2 p) {
  const Rect& r = screenRect();
  const Vector2 c = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  Vector2 v{hw > 0 ? (p.x - c.x) / hw : 0.f, hh > 0 ? (c.y - p.y) / hh : 0.f};  // y up, as input axes read
  const float len = glm::length(v);
  if (len > 1.f) v /= len;
  if (len < deadZone) v = {0, 0};
  value_ = v;
}

void Joystick::Publish() {
  // While held the axes are refreshed every frame; once released (written as
  // 0 then) they are left to the keyboard and pad.
  if (!isHeld()) return;
  if (!horizontalAxis.empty()) Input::SetVirtualAxis(horizontalAxis, value_->x);
  if (!verticalAxis.empty()) Input::SetVirtualAxis(verticalAxis, value_->y);
}

void Joystick::Record(std::vector<DrawItem>& out) {
  const Rect& r = screenRect();
  const float kw = r.width * 0.4f, kh = r.height * 0.4f;
  const Vector2 c{r.center().x + value_->x * r.width / 2, r.center().y - value_->y * r.height / 2};
  const Rect knobRect{c.x - kw / 2, c.y - kh / 2, kw, kh};
  // Each item is finished before the next is added: adding may move the list.
  DrawItem& bg = out.emplace_back();
  bg.kind = background ? DrawKind::Picture : DrawKind::Rect;
  bg.rect = r;
  bg.SetPicture(background.get());
  bg.color = backgroundColor;
  bg.handle = knobRect;
  DrawItem& k = out.emplace_back();
  k.kind = knob ? DrawKind::Picture : DrawKind::Rect;
  k.rect = knobRect;
  k.SetPicture(knob.get());
  k.color = knobColor;
}

DH_COMPONENT(Joystick) {
  t.field("horizontalAxis", &Joystick::horizontalAxis);
  t.field("verticalAxis", &Joystick::verticalAxis);
  t.field("deadZone", &Joystick::deadZone);
  t.field("background", &Joystick::background);
  t.field("knob", &Joystick::knob);
  t.field("backgroundColor", &Joystick::backgroundColor);
  t.field("knobColor", &Joystick::knobColor);
}

}  // namespace eng
