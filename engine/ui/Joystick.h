#pragma once
// On-screen stick. A finger or the mouse pressed inside its rectangle drags
// the knob from the centre; the offset, as a fraction of the half-size
// (clamped to the unit circle), is written to two virtual input axes every
// frame it is held, and 0 when it is let go.
#include <string>

#include "engine/core/Content.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UIElement.h"

namespace eng {

class Joystick : public UIElement {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float deadZone = 0;  // offsets smaller than this read 0
  UIField<Asset<Picture>> background, knob;
  UIField<Color> backgroundColor{Color(1, 1, 1, 0.35f)};
  UIField<Color> knobColor{Color(1, 1, 1, 0.8f)};

  Vector2 value() const { return value_; }
  bool isHeld() const { return heldBy_ != kNone; }

  void Record(std::vector<DrawItem>& out) override;
  bool BlocksPointer() const override { return true; }
  bool TakesPointer() const override { return true; }
  bool PointerDown(const PointerEvent& e) override;
  void PointerDrag(const PointerEvent& e) override { if (e.id == heldBy_) Move(e.position); }
  void PointerUp(const PointerEvent& e, bool inside) override;
  void PointerLost() override { Release(); }
  void OnDisable() override { Release(); }

  // Writes the axes; the interface module calls it once per frame.
  void Publish() override;

 private:
  void Move(Vector2 p);
  void Release();
  static constexpr int kNone = -1000;
  int heldBy_ = kNone;
  UIField<Vector2> value_{Vector2{0, 0}};  // drawn: the knob sits there
};

}  // namespace eng
