#pragma once
// A pressable area of the retained interface. A click runs `onClick` once,
// when the pointer that pressed it is released over it; `onPointerDown` runs
// on the press, `onPointerUp` on the release wherever it happens. A button
// that is not `interactable` takes no presses (but still shields what lies
// below it). An Image on the same object shows the button's state.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UIElement.h"

namespace eng {

class Button : public UIElement {
 public:
  Button() = default;
  // A copy keeps the scene's bindings but not listeners added by code.
  Button(const Button& o)
      : UIElement(o), interactable(o.interactable), onClick(o.onClick), onPointerDown(o.onPointerDown),
        onPointerUp(o.onPointerUp), normalColor(o.normalColor), pressedColor(o.pressedColor),
        disabledColor(o.disabledColor) {}

  UIField<bool> interactable{true};
  Event onClick;
  Event onPointerDown;
  Event onPointerUp;
  UIField<Color> normalColor{Color::white()};
  UIField<Color> pressedColor{Color(0.78f, 0.78f, 0.78f, 1)};
  UIField<Color> disabledColor{Color(0.78f, 0.78f, 0.78f, 0.5f)};

  // Code-side click handlers, run after the scene's bindings.
  void AddClickListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllClickListeners() { listeners_.clear(); }

  // Press and release over it at once, as a scripted press does; false when
  // the button is hidden or not interactable.
  bool Press();
  bool isPressed() const { return pressedBy_ != kNone; }
  Color currentTint() const {
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
  }

  bool IsButton() const override { return true; }
  Color StateTint() const override { return enabled() ? currentTint() : Color::white(); }
  void Record(std::vector<DrawItem>& out) override;
  bool BlocksPointer() const override { return true; }
  bool TakesPointer() const override { return true; }
  bool PointerDown(const PointerEvent& e) override;
  void PointerUp(const PointerEvent& e, bool inside) override;
  void PointerLost() override { pressedBy_ = kNone; }
  void OnDisable() override { pressedBy_ = kNone; }

 private:
  void Click();
  static constexpr int kNone = -1000;
  UIField<int> pressedBy_{kNone};  // drawn: the tint follows it
  std::vector<std::function<void()>> listeners_;
};

}  // namespace eng
