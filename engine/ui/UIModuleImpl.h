#pragma once
// State shared by the interface module and the immediate-mode facade.
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIModule.h"

namespace eng {

class Canvas;
class UIRect;

namespace ui_detail {
enum class WidgetKind : unsigned char { None, Element, Layout };
WidgetKind KindOf(Component* c);
}  // namespace ui_detail

struct PointerSample {
  int id = -1;            // -1 the mouse, otherwise the finger
  Vector2 position{0, 0};  // pixels, origin top-left
  bool down = false;       // pressed this frame
  bool up = false;         // released (or cancelled) this frame
  bool held = false;
  bool cancelled = false;
};

struct UIModule::Impl {
  // This frame's pointers, gathered once.
  std::vector<PointerSample> pointers;
  int pointersFrame = -2;
  void GatherPointers();

  // Retained widgets laid out this frame, back to front.
  std::vector<UIElement*> widgets;
  std::vector<DrawItem>* out = nullptr;  // where the layout records
  std::vector<Canvas*> roots;            // this frame's outermost canvases

  // What each component met in the last walk is to the layout, slot by slot
  // in visiting order and checked against its dynamic type, so that an
  // unchanged interface is walked again without a cast or a search. (The
  // placement itself is a handful of multiplications: cheaper to redo than
  // to check against the last frame's inputs.)
  struct Kinded {
    const std::type_info* type;
    ui_detail::WidgetKind kind;
  };
  std::vector<Kinded> kinds;
  std::size_t kindsAt = 0;
  ui_detail::WidgetKind KindAt(Component* c);

  std::map<int, Ref<UIElement>> captured;
  std::map<int, Vector2> lastPosition;
  void Layout(std::vector<DrawItem>& into);
  void Walk(GameObject& go, const Rect& parent, float scale, float screenH, bool isCanvas);
  UIElement* HandlerAt(Vector2 p) const;
  bool ProcessPointers();

  // Immediate mode.
  std::vector<DrawItem> gui;
  Matrix4x4 matrix{1.f}, inverse{1.f};
  bool identity = true;
  Color color = Color::white();
  std::shared_ptr<GUISkin> defaultSkin, skin;
  GUIEvent event;
  bool pressActive = false;  // a press began over the interface and is not yet released
  int pressPointer = -1;
  Vector2 pressPos{0, 0}, releasePos{0, 0}, hoverPos{0, 0};
  bool releasedNow = false;
  bool pointerHeld = false;
  bool keyHeldLastFrame = false;
  Vector2 ToGUI(Vector2 screen) const;  // screen pixels to the matrix's space
  Rect ToScreen(const Rect& r) const;
  float FontScale() const;
  void BeginGUI();
  void EndGUI();
};

}  // namespace eng
