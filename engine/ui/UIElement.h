#pragma once
// Base of the retained interface's widgets. The interface module lays every
// shown widget out once per frame (screen rectangle in pixels, origin
// top-left), records what it draws, and hands pointer presses to the topmost
// widget under the pointer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Watched.h"
#include "engine/ui/DrawItem.h"

namespace eng {

// A widget's drawn field: assigning it a new value tells the interface to lay
// out and record again; an unchanged interface keeps last frame's drawing.
template <class T>
using UIField = Watched<T, InterfaceFields>;

// One finger or the mouse, in pixels with the origin at the top left.
struct PointerEvent {
  int id = 0;  // the mouse is -1, fingers their id
  Vector2 position{0, 0};
};

class UIElement : public Component {
 public:
  // The component as a widget, or null (cheap: remembered per component type).
  static UIElement* From(Component* c);

  // This frame's layout (valid after the interface's button-events step).
  const Rect& screenRect() const { return rect_; }
  float canvasScale() const { return scale_; }

  virtual void Record(std::vector<DrawItem>& out) {}
  // Catches the pointer (pictures and labels do, so a panel shields what lies below it).
  virtual bool BlocksPointer() const { return false; }
  // Handles presses itself (buttons, sliders, on-screen controls).
  virtual bool TakesPointer() const { return false; }
  // Return false to refuse the press (for instance while already held by another pointer).
  virtual bool PointerDown(const PointerEvent& e) { return false; }
  virtual void PointerDrag(const PointerEvent& e) {}
  virtual void PointerUp(const PointerEvent& e, bool inside) {}
  // The pointer went away without a release over it (hidden, cancelled, scene change).
  virtual void PointerLost() {}
  // Once per frame while shown, after the pointers were handled (on-screen
  // controls write their virtual input here). A widget that publishes
  // nothing reaches this one, and is not asked again.
  virtual void Publish() { publishes_ = false; }
  // A button tints the pictures on its object with its state.
  virtual bool IsButton() const { return false; }
  virtual Color StateTint() const { return Color::white(); }

 protected:
  // The state tint of the button on the same object, white without one.
  Color objectTint() const { return tint_; }

 private:
  friend class UIModule;
  Rect rect_;
  float scale_ = 1;
  Color tint_ = Color::white();
  bool publishes_ = true;  // false once this widget's Publish is the one above
};

// Runs a handler list, reporting a failing handler instead of letting it end the frame.
struct Event;
void InvokeUIEvent(const Event& e, const char* what, const Component& owner, const std::any& arg = {});

}  // namespace eng
