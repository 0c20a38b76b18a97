#pragma once
// A value between `minValue` and `maxValue` picked by dragging along the
// slider's rectangle. Pressing anywhere on it moves the handle there; the
// value follows the pointer until release. `onValueChanged` receives the new
// value (a float) whenever it changes, by the pointer or by SetValue.
#include "engine/core/Content.h"
#include "engine/core/Event.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UIElement.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public UIElement {
 public:
  UIField<float> minValue{0.f};
  UIField<float> maxValue{1.f};
  bool wholeNumbers = false;
  UIField<SliderDirection> direction{SliderDirection::LeftToRight};
  bool interactable = true;
  // Read it freely; change it with SetValue so that it is kept in range and handlers hear of it.
  UIField<float> value{0.f};
  Event onValueChanged;
  Event onPointerDown;
  Event onPointerUp;
  // Looks: the track, its filled part and the handle (flat colours without pictures).
  UIField<Asset<Picture>> background, fill, handle;
  UIField<Color> backgroundColor{Color(0.25f, 0.25f, 0.25f, 0.8f)};
  UIField<Color> fillColor{Color(0.4f, 0.7f, 1.f, 0.9f)};
  UIField<Color> handleColor{Color::white()};

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  bool isHeld() const { return heldBy_ != kNone; }

  void Start() override { SetValueWithoutNotify(value); }
  void Record(std::vector<DrawItem>& out) override;
  bool BlocksPointer() const override { return true; }
  bool TakesPointer() const override { return true; }
  bool PointerDown(const PointerEvent& e) override;
  void PointerDrag(const PointerEvent& e) override;
  void PointerUp(const PointerEvent& e, bool inside) override;
  void PointerLost() override { heldBy_ = kNone; }
  void OnDisable() override { heldBy_ = kNone; }

 private:
  float Clamped(float v) const;
  float ValueAt(Vector2 screenPoint) const;
  static constexpr int kNone = -1000;
  int heldBy_ = kNone;
};

}  // namespace eng
