#pragma once
// On-screen button that holds a virtual input button (such as "drop" or
// "ccam") down for as long as a finger or the mouse presses it.
#include <string>

#include "engine/core/Content.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UIElement.h"

namespace eng {

class TouchButton : public UIElement {
 public:
  std::string buttonName;
  UIField<Asset<Picture>> picture;
  UIField<Color> color{Color(1, 1, 1, 0.6f)};
  UIField<Color> pressedColor{Color(1, 1, 1, 0.9f)};

  bool isHeld() const { return heldBy_ != kNone; }

  void Record(std::vector<DrawItem>& out) override;
  bool BlocksPointer() const override { return true; }
  bool TakesPointer() const override { return true; }
  bool PointerDown(const PointerEvent& e) override;
  void PointerUp(const PointerEvent& e, bool inside) override;
  void PointerLost() override { Release(); }
  void OnDisable() override { Release(); }

  // Writes the virtual button; the interface module calls it once per frame.
  void Publish() override;

 private:
  void Release();
  static constexpr int kNone = -1000;
  UIField<int> heldBy_{kNone};  // drawn: the colour follows it
};

}  // namespace eng
