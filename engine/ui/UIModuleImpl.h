#pragma once
// State shared by the interface module and the immediate-mode facade.
#include <cstdint>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIModule.h"

namespace eng {

class UIRect;
class World;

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
  // Those of them that may publish input, in the same order: those found
  // to publish nothing are taken out at their first Publish.
  std::vector<UIElement*> publishers;

  // The shown widget tree, flattened in drawing order. Rebuilt only when the
  // scene's shape changes (structure::stamp), so an unchanged interface is
  // laid out by one pass over this list: no component search, no type checks.
  struct Node {
    const Transform* transform;
    UIRect* layout;        // null: the parent's rectangle (and always for a canvas)
    int parent;            // node whose rectangle it sits in; -1 the screen
    std::uint32_t first;   // its widgets in `elements`
    std::uint32_t count;
    // Its items in the recorded drawing.
    std::uint32_t itemFirst = 0, itemCount = 0;
  };
  struct Root {
    Canvas* canvas;
    std::uint32_t first, end;  // its nodes
    // The canvas scale, kept while the screen and the canvas's settings hold.
    int w = -1, h = -1;
    CanvasScaleMode mode{};
    Vector2 reference{0, 0};
    float match = 0, factor = 0, scale = 1;
  };
  std::vector<Node> nodes;
  std::vector<UIElement*> elements;
  std::vector<unsigned char> isButton;  // per element
  std::vector<Root> planRoots;          // in the order canvases were shown
  std::vector<std::uint32_t> order;     // planRoots by sorting order
  std::vector<Rect> rects;              // per node, this layout
  // The widgets by their address, each with its node: a changed field lies
  // in the last widget that starts at or before it.
  struct Placed {
    std::uintptr_t at;
    std::uint32_t node;
  };
  std::vector<Placed> byAddress;
  std::uint64_t planStamp = 0;
  const World* planWorld = nullptr;
  void BuildPlan(World& world);
  void PlanObject(GameObject& go, int parent, bool isCanvas);

  std::map<int, Ref<UIElement>> captured;
  std::map<int, Vector2> lastPosition;
  // Places the retained widgets (their rectangles, `widgets`) and, with
  // `record`, records them into `into`. Each half is left as it was when
  // nothing it depends on changed (`force`: redo both). Pointer handling
  // needs the rectangles only: the drawing is recorded once, after it.
  void Layout(std::vector<DrawItem>& into, bool force = false, bool record = true);
  bool laid = false;  // rectangles and `widgets` placed under the values below
  std::uint64_t laidFields = 0;  // LayoutFields::stamp
  std::vector<std::uint32_t> laidOrder;
  bool recorded = false;  // `into` holds the drawing of this placement under:
  std::uint64_t recordedFields = 0;  // InterfaceFields::stamp
  // Records one node's widgets (their tint first) onto `out`.
  void RecordNode(const Node& n, std::vector<DrawItem>& out);
  // Records again only the nodes whose drawn fields changed since the last
  // recording, in place; false (the drawing partly redone) when that cannot
  // be told or a node now draws another number of items.
  bool RecordChanged(std::vector<DrawItem>& into);
  std::vector<std::uint32_t> changedNodes;
  std::vector<DrawItem> rerecorded;
  UIElement* HandlerAt(Vector2 p) const;
  bool ProcessPointers();
  void Place(int screenHeight, int screenWidth);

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
  // Keys and pad move a focus between the buttons drawn (arrows, d-pad, left
  // stick) and press the focused one (Return, pad A). The focus is shown only
  // after such input, and given up when the pointer moves or presses.
  std::vector<Rect> buttonsDrawn, buttonsLastFrame;  // screen rectangles, in drawing order
  Rect focus{0, 0, 0, 0};
  bool focusShown = false;
  bool submitNow = false;     // the press key was released this frame
  Vector2 stickLast{0, 0};    // the stick direction acted on (each of x, y: -1, 0 or 1)
  Vector2 lastMouse{-1, -1};
  void MoveFocus(Vector2 direction);  // (1, 0) right, (0, 1) down
  bool Focused(const Rect& screen) const;
  Vector2 ToGUI(Vector2 screen) const;  // screen pixels to the matrix's space
  Rect ToScreen(const Rect& r) const;
  float FontScale() const;
  void BeginGUI();
  void EndGUI();
};

}  // namespace eng
