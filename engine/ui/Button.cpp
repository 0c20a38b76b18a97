/*
 * Turns pointer presses into button events and registers the button's fields for scenes.
 * PointerDown claims the button for one pointer id, PointerUp accepts a release from that id
 * alone, and Click then runs the scene's bindings before the listeners added by code. Standard
 * exceptions from handlers are caught, so one failing handler does not stop the rest of the
 * sequence.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace eng {

void InvokeUIEvent(const Event& e, const char* what, const Component& owner, const std::any& arg) {
  if (e.empty()) return;
  try {
    e.Invoke(arg);
  } catch (const std::exception& ex) {
    const std::string msg = std::string(what) + " of '" + owner.gameObject().path() + "' failed: " + ex.what();
    if (Engine::exists()) Engine::current().ReportError(msg);
    else Log::Write(msg, Log::Level::Error);
  }
}

bool Button::PointerDown(const PointerEvent& e) {
  if (!interactable || isPressed()) return false;
  pressedBy_ = e.id;
  InvokeUIEvent(onPointerDown, "pointer-down handler", *this);
  return true;
}

// The claim is dropped before any handler runs, so handlers already see the button as unpressed.
// `interactable` is read after onPointerUp, so a handler that turns it off cancels the click.
void Button::PointerUp(const PointerEvent& e, bool inside) {
  if (pressedBy_ != e.id) return;
  pressedBy_ = kNone;
  InvokeUIEvent(onPointerUp, "pointer-up handler", *this);
  if (inside && interactable) Click();
}

void Button::Click() {
  InvokeUIEvent(onClick, "click handler", *this);
  // Copied: a listener may add or remove listeners.
  auto listeners = listeners_;
  for (auto& fn : listeners) {
    try {
      fn();
    } catch (const std::exception& ex) {
      const std::string msg = "click listener of '" + gameObject().path() + "' failed: " + ex.what();
      if (Engine::exists()) Engine::current().ReportError(msg);
    }
  }
}

// Uses id -999 (kNone + 1), which differs from the unpressed mark -1000. If the pointer-down
// handler disables the button, OnDisable clears the claim and PointerUp does nothing.
bool Button::Press() {
  if (!isActiveAndEnabled() || !interactable || isPressed()) return false;
  PointerEvent e{kNone + 1, screenRect().center()};
  if (!PointerDown(e)) return false;
  PointerUp(e, true);
  return true;
}

void Button::Record(std::vector<DrawItem>& out) {
  // Invisible itself: the record lets tests and tools see where it can be pressed.
  DrawItem& d = out.emplace_back();
  d.kind = DrawKind::Button;
  d.rect = screenRect();
  d.color = Color::clear();
}

DH_COMPONENT(Button) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.field("onPointerDown", &Button::onPointerDown);
  t.field("onPointerUp", &Button::onPointerUp);
  t.field("normalColor", &Button::normalColor);
  t.field("pressedColor", &Button::pressedColor);
  t.field("disabledColor", &Button::disabledColor);
}

}  // namespace eng
