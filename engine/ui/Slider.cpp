/*
 * Turns pointer positions into a value and the value back into a drawn track, fill and handle. The
 * pointer methods pass the position through ValueAt to SetValue, which limits it and tells
 * handlers only of real changes. Record works from the stored value, not from the pointer, so a
 * whole-number slider's handle moves in steps. `heldBy_` ties a drag to the pointer that began it;
 * others are ignored until it ends.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Registry.h"

DH_ENUM(eng::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

namespace eng {

// The limits may come in either order: 10 and 0 allow the same values as 0 and 10.
float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { value = Clamped(v); }

void Slider::SetValue(float v) {
  // Compared after limiting and rounding, so dragging past an end, or from 3.2 to 3.4 with whole
  // numbers, calls no handler.
  const float nv = Clamped(v);
  if (nv == value) return;
  value = nv;
  // The value is stored first, so a handler that reads the slider sees the new one.
  InvokeUIEvent(onValueChanged, "value-changed handler", *this, std::any(value.get()));
}

// Equal limits would divide by zero. Reversed limits work because both signs flip: from 10 to 0, a
// value of 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.f;
  return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

// Example for BottomToTop: a rectangle at y 100 with height 200 and the pointer at y 150 gives
// (300 - 150) / 200 = 0.75, which is 7.5 between 0 and 10. A rectangle without extent gives
// `minValue`.
float Slider::ValueAt(Vector2 p) const {
  const Rect& r = screenRect();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
    case SliderDirection::RightToLeft: t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0; break;
    // Rows grow downwards on screen, so "up" is towards a smaller y.
    case SliderDirection::BottomToTop: t = r.height > 0 ? (r.y + r.height - p.y) / r.height : 0; break;
    case SliderDirection::TopToBottom: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
  }
  return Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t));
}

bool Slider::PointerDown(const PointerEvent& e) {
  if (!interactable || isHeld()) return false;
  heldBy_ = e.id;
  // Runs before the first value change, so a handler here still reads the old value.
  InvokeUIEvent(onPointerDown, "pointer-down handler", *this);
  SetValue(ValueAt(e.position));
  return true;
}

void Slider::PointerDrag(const PointerEvent& e) {
  if (e.id == heldBy_) SetValue(ValueAt(e.position));
}

void Slider::PointerUp(const PointerEvent& e, bool inside) {
  if (e.id != heldBy_) return;
  // The last position counts before the hold ends: value handlers still find isHeld true, and the
  // pointer-up handler finds the final value with isHeld false. PointerLost and OnDisable end a
  // hold without calling that handler.
  SetValue(ValueAt(e.position));
  heldBy_ = kNone;
  InvokeUIEvent(onPointerUp, "pointer-up handler", *this);
}

void Slider::Record(std::vector<DrawItem>& out) {
  const Rect& r = screenRect();
  const float t = normalizedValue();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float thick = horizontal ? r.height : r.width;
  Vector2 at{r.x, r.y};
  switch (direction) {
    case SliderDirection::LeftToRight: at = {r.x + t * r.width, r.y + r.height / 2}; break;
    case SliderDirection::RightToLeft: at = {r.x + (1 - t) * r.width, r.y + r.height / 2}; break;
    case SliderDirection::BottomToTop: at = {r.x + r.width / 2, r.y + (1 - t) * r.height}; break;
    case SliderDirection::TopToBottom: at = {r.x + r.width / 2, r.y + t * r.height}; break;
  }
  const FillMethod method = horizontal ? FillMethod::Horizontal : FillMethod::Vertical;
  // 1 starts the fill at the right or the top, where these two directions have their minimum.
  const int origin = (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) ? 1 : 0;
  // A square as wide as the track is thick. On a 200 by 20 track at the origin, 0.25 centres it on
  // (50, 10), so it spans x 40 to 60; at either end half of it sticks out.
  const Rect handleRect{at.x - thick / 2, at.y - thick / 2, thick, thick};
  // Each item is finished before the next is added: adding may move the list.
  DrawItem& d = out.emplace_back();
  d.kind = DrawKind::Slider;
  d.rect = r;
  d.SetPicture(background.get());
  d.color = backgroundColor;
  // The item carries two colours, so the filled part's colour travels in `textColor`.
  d.textColor = fillColor;
  d.fillAmount = t;
  d.fillMethod = method;
  d.fillOrigin = origin;
  d.handle = handleRect;
  if (fill) {
    DrawItem& f = out.emplace_back();
    f.kind = DrawKind::Picture;
    f.rect = r;
    f.SetPicture(fill.get());
    f.color = fillColor;
    f.fillAmount = t;
    f.fillMethod = method;
    f.fillOrigin = origin;
  }
  if (handle) {
    DrawItem& h = out.emplace_back();
    h.kind = DrawKind::Picture;
    h.rect = handleRect;
    h.SetPicture(handle.get());
    h.color = handleColor;
  }
}

DH_COMPONENT(Slider) {
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("direction", &Slider::direction);
  t.field("interactable", &Slider::interactable);
  // Writing this field bypasses Clamped; Start later brings the value into range without calling
  // handlers.
  t.field("value", &Slider::value);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.field("onPointerDown", &Slider::onPointerDown);
  t.field("onPointerUp", &Slider::onPointerUp);
  t.field("background", &Slider::background);
  t.field("fill", &Slider::fill);
  t.field("handle", &Slider::handle);
  t.field("backgroundColor", &Slider::backgroundColor);
  t.field("fillColor", &Slider::fillColor);
  t.field("handleColor", &Slider::handleColor);
}

}  // namespace eng
