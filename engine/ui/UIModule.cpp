#include "engine/ui/UIModule.h"
#include "engine/ui/GUI.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Structure.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIModuleImpl.h"
#include "engine/ui/UIRect.h"

namespace eng {

namespace {
UIModule::Impl* g_active = nullptr;  // the module whose interface frame is open
}  // namespace

UIModule::Impl* ActiveGUI() { return g_active; }

namespace ui_detail {

// What a component is to the layout, remembered per dynamic type (read off
// the object's own type information, no registry lookup and no cast) so that
// a frame costs no dynamic cast per component.
WidgetKind KindOf(Component* c) {
  struct Known { const std::type_info* type; WidgetKind kind; };
  static std::vector<Known> known;
  const std::type_info* t = &typeid(*c);
  for (const Known& k : known)
    if (k.type == t) return k.kind;
  const WidgetKind kind = dynamic_cast<UIElement*>(c) ? WidgetKind::Element
                        : dynamic_cast<UIRect*>(c)    ? WidgetKind::Layout
                                                      : WidgetKind::None;
  known.push_back({t, kind});
  return kind;
}

}  // namespace ui_detail

using ui_detail::KindOf;
using ui_detail::WidgetKind;

UIElement* UIElement::From(Component* c) {
  return KindOf(c) == WidgetKind::Element ? static_cast<UIElement*>(c) : nullptr;
}

void UIModule::Impl::GatherPointers() {
  const int frame = Engine::exists() ? Engine::current().frameCount() : 0;
  if (frame == pointersFrame) return;
  pointersFrame = frame;
  pointers.clear();
  // One look-up of the input module for the whole gathering, not one per question.
  const InputModule* in = Engine::exists() ? Engine::current().Get<InputModule>() : nullptr;
  if (!in) return;
  const float h = static_cast<float>(Screen::height());
  const auto flip = [h](Vector2 p) { return Vector2{p.x, h - p.y}; };
  PointerSample m;
  m.id = -1;
  m.position = flip(in->mousePosition());
  m.down = in->KeyDown(KeyCode::Mouse0);
  m.up = in->KeyUp(KeyCode::Mouse0);
  m.held = in->Key(KeyCode::Mouse0);
  if (m.down || m.up || m.held) pointers.push_back(m);
  for (const Touch& t : in->touches()) {
    PointerSample s;
    s.id = t.fingerId;
    s.position = flip(t.position);
    s.down = t.phase == TouchPhase::Began;
    s.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    s.cancelled = t.phase == TouchPhase::Canceled;
    s.held = !s.up;
    pointers.push_back(s);
  }
}

// ---- retained widgets ----

void UIModule::Impl::PlanObject(GameObject& go, int parent, bool isCanvas) {
  Node node{&go.transform(), nullptr, parent, static_cast<std::uint32_t>(elements.size()), 0};
  go.transform().SetLaidOut();
  const Component* transform = &go.transform();
  for (const auto& c : go.components()) {
    if (c.get() == transform || c->IsDestroyed()) continue;
    switch (KindOf(c.get())) {
      case WidgetKind::Layout:
        if (!node.layout) node.layout = static_cast<UIRect*>(c.get());
        break;
      case WidgetKind::Element:
        if (c->enabled() && node.count < 8) {
          auto* e = static_cast<UIElement*>(c.get());
          elements.push_back(e);
          isButton.push_back(e->IsButton());
          ++node.count;
        }
        break;
      case WidgetKind::None: break;
    }
  }
  // The canvas itself covers the screen, whatever layout it carries.
  if (isCanvas) node.layout = nullptr;
  const int self = static_cast<int>(nodes.size());
  nodes.push_back(node);
  for (Transform* ch : go.transform().children()) {
    GameObject& cg = ch->gameObject();
    if (cg.activeSelf() && !cg.IsDestroyed()) PlanObject(cg, self, false);
  }
}

void UIModule::Impl::BuildPlan(World& world) {
  nodes.clear();
  elements.clear();
  isButton.clear();
  std::vector<Root> kept = std::move(planRoots);
  planRoots.clear();
  for (Canvas* c : Canvas::shown()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    GameObject& go = c->gameObject();
    if (go.world() != &world || !World::Live(go) || !go.activeInHierarchy()) continue;
    // A canvas inside another is laid out as part of the outer one.
    Transform* p = go.transform().parent();
    if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;
    Root r{c, static_cast<std::uint32_t>(nodes.size()), 0};
    for (const Root& k : kept)
      if (k.canvas == c) { r = k; r.first = static_cast<std::uint32_t>(nodes.size()); break; }
    PlanObject(go, -1, true);
    r.end = static_cast<std::uint32_t>(nodes.size());
    planRoots.push_back(r);
  }
  rects.resize(nodes.size());
  byAddress.clear();
  for (std::uint32_t i = 0; i < nodes.size(); ++i)
    for (std::uint32_t k = nodes[i].first; k < nodes[i].first + nodes[i].count; ++k)
      byAddress.push_back({reinterpret_cast<std::uintptr_t>(elements[k]), i});
  std::sort(byAddress.begin(), byAddress.end(), [](const Placed& a, const Placed& b) { return a.at < b.at; });
  planStamp = structure::stamp;
  planWorld = &world;
}

void UIModule::Impl::Layout(std::vector<DrawItem>& into, bool force, bool record) {
  if (!Engine::exists()) {
    widgets.clear();
    publishers.clear();
    into.clear();
    laid = recorded = false;
    return;
  }
  World& world = Engine::current().world();
  bool rebuilt = false;
  if (planStamp != structure::stamp || planWorld != &world) {
    BuildPlan(world);
    rebuilt = true;
  }
  // By sorting order, equal orders as shown. A handful of canvases: an
  // insertion sort, where a stable sort would take a buffer every frame.
  order.resize(planRoots.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  for (std::size_t i = 1; i < order.size(); ++i)
    for (std::size_t j = i;
         j > 0 && planRoots[order[j]].canvas->sortingOrder < planRoots[order[j - 1]].canvas->sortingOrder; --j)
      std::swap(order[j], order[j - 1]);
  const int sw = Screen::width(), sh = Screen::height();
  bool rescaled = false;
  for (Root& root : planRoots) {
    const Canvas& c = *root.canvas;
    if (root.w != sw || root.h != sh || root.mode != c.uiScaleMode || root.reference != c.referenceResolution ||
        root.match != c.matchWidthOrHeight || root.factor != c.scaleFactor) {
      root.w = sw;
      root.h = sh;
      root.mode = c.uiScaleMode;
      root.reference = c.referenceResolution;
      root.match = c.matchWidthOrHeight;
      root.factor = c.scaleFactor;
      root.scale = c.ScaleFor(sw, sh);
      rescaled = true;
    }
  }
  // Nothing that places a widget changed since the last placement (the
  // scene's shape, a rectangle's field, a laid-out transform, the screen, a
  // canvas): last time's rectangles still hold.
  if (!laid || force || rebuilt || rescaled || laidFields != LayoutFields::stamp || order != laidOrder) {
    Place(sh, sw);
    laidFields = LayoutFields::stamp;
    laidOrder = order;
    laid = true;
    recorded = false;
  }
  // Nor anything drawn: last time's drawing still holds; or only a few
  // widgets' fields changed (a knob, a label): those are recorded again.
  if (!record) return;
  if (recorded && !force && (recordedFields == InterfaceFields::stamp || RecordChanged(into))) {
    recordedFields = InterfaceFields::stamp;
    return;
  }
  recordedFields = InterfaceFields::stamp;
  recorded = true;
  into.clear();
  for (std::uint32_t ri : order) {
    const Root& root = planRoots[ri];
    for (std::uint32_t i = root.first; i < root.end; ++i) {
      Node& n = nodes[i];
      n.itemFirst = static_cast<std::uint32_t>(into.size());
      RecordNode(n, into);
      n.itemCount = static_cast<std::uint32_t>(into.size()) - n.itemFirst;
    }
  }
}

void UIModule::Impl::RecordNode(const Node& n, std::vector<DrawItem>& out) {
  if (n.count == 0) return;
  // A button tints the pictures on its object with its state (only Button
  // says it is one; called directly so the colour stays in registers).
  Color tint = Color::white();
  for (std::uint32_t k = n.first; k < n.first + n.count; ++k)
    if (isButton[k]) tint = static_cast<const Button*>(elements[k])->Button::StateTint();
  for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
    UIElement* e = elements[k];
    e->tint_ = tint;
    e->Record(out);
  }
}

bool UIModule::Impl::RecordChanged(std::vector<DrawItem>& into) {
  const std::uint64_t now = InterfaceFields::stamp;
  if (now - recordedFields > InterfaceFields::kNotes) return false;
  changedNodes.clear();
  for (std::uint64_t s = recordedFields + 1; s <= now; ++s) {
    const void* field = InterfaceFields::FieldOf(s);
    if (!field) return false;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field);
    // The first widget placed past the field, found by halving without a
    // branch: which way each halving goes is a coin toss for the predictor.
    const Placed* first = byAddress.data();
    if (byAddress.empty()) continue;
    for (std::size_t n = byAddress.size(); n > 1;) {
      const std::size_t half = n / 2;
      first = at < first[half].at ? first : first + half;
      n -= half;
    }
    const Placed* past = first + (first->at <= at);
    // Below every shown widget: a field of none of them, nothing drawn.
    if (past == byAddress.data()) continue;
    // A field of a widget not shown can lie past a shown one: that one is
    // recorded again for nothing, which changes nothing.
    const std::uint32_t node = past[-1].node;
    if (std::find(changedNodes.begin(), changedNodes.end(), node) == changedNodes.end()) changedNodes.push_back(node);
  }
  for (std::uint32_t i : changedNodes) {
    const Node& n = nodes[i];
    rerecorded.clear();
    RecordNode(n, rerecorded);
    if (rerecorded.size() != n.itemCount) return false;
    for (std::uint32_t k = 0; k < n.itemCount; ++k) into[n.itemFirst + k] = std::move(rerecorded[k]);
  }
  return true;
}

void UIModule::Impl::Place(int sh, int sw) {
  widgets.clear();
  publishers.clear();
  const float screenH = static_cast<float>(sh);
  const Rect screen{0, 0, static_cast<float>(sw), screenH};
  for (std::uint32_t ri : order) {
    Root& root = planRoots[ri];
    const float scale = root.scale;
    // The widgets lie scattered over the heap and the rest of the frame has
    // pushed them out of the nearest cache: ask for the next nodes' objects
    // while this one is placed.
    auto prefetch = [this](std::uint32_t i) {
      const Node& n = nodes[i];
      if (n.layout) __builtin_prefetch(reinterpret_cast<const char*>(n.layout) + 64);
      __builtin_prefetch(reinterpret_cast<const char*>(n.transform) + 64);
      for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
        const char* e = reinterpret_cast<const char*>(elements[k]);
        __builtin_prefetch(e);
        __builtin_prefetch(e + 64);
      }
    };
    constexpr std::uint32_t kAhead = 3;
    for (std::uint32_t i = root.first; i < std::min(root.end, root.first + kAhead); ++i) prefetch(i);
    for (std::uint32_t i = root.first; i < root.end; ++i) {
      if (i + kAhead < root.end) prefetch(i + kAhead);
      const Node& n = nodes[i];
      const Rect& parent = n.parent < 0 ? screen : rects[static_cast<std::size_t>(n.parent)];
      Rect r = parent;
      if (n.layout) {
        const Vector3 ls = n.transform->localScale();
        r = n.layout->Place(parent, scale, {ls.x, ls.y}, screenH);
      }
      rects[i] = r;
      for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
        UIElement* e = elements[k];
        e->rect_ = r;
        e->scale_ = scale;
        widgets.push_back(e);
        if (e->publishes_) publishers.push_back(e);
      }
    }
  }
}

UIElement* UIModule::Impl::HandlerAt(Vector2 p) const {
  // The topmost widget that catches the pointer decides; the press goes to
  // the nearest handler on its object or above it, or nowhere.
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    UIElement* e = *it;
    if (!e->BlocksPointer() || !e->screenRect().Contains(p)) continue;
    for (GameObject* go = &e->gameObject(); go;) {
      for (const auto& c : go->components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (UIElement* h = UIElement::From(c.get()); h && h->TakesPointer()) return h;
      }
      Transform* parent = go->transform().parent();
      go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

bool UIModule::Impl::ProcessPointers() {
  bool dispatched = false;
  for (const PointerSample& p : pointers) {
    lastPosition[p.id] = p.position;
    const PointerEvent ev{p.id, p.position};
    if (p.down) {
      if (auto old = captured.find(p.id); old != captured.end()) {
        if (UIElement* e = old->second.get()) e->PointerLost();
        captured.erase(old);
      }
      if (UIElement* h = HandlerAt(p.position)) {
        dispatched = true;
        if (h->PointerDown(ev)) captured[p.id] = Ref<UIElement>(h);
      }
    }
    auto it = captured.find(p.id);
    if (it == captured.end()) continue;
    UIElement* e = it->second.get();
    if (!e || !e->isActiveAndEnabled()) {
      // Hidden or gone while held: it hears nothing more from this pointer.
      if (e) e->PointerLost();
      captured.erase(it);
      continue;
    }
    dispatched = true;
    if (p.up) {
      e->PointerUp(ev, !p.cancelled && e->screenRect().Contains(p.position));
      captured.erase(it);
    } else if (!p.down) {
      e->PointerDrag(ev);
    }
  }
  // A pointer that vanished without a release (focus lost, a dropped touch)
  // lets go where it was last seen, without a click.
  for (auto it = captured.begin(); it != captured.end();) {
    if (std::any_of(pointers.begin(), pointers.end(), [&](const PointerSample& p) { return p.id == it->first; })) {
      ++it;
      continue;
    }
    if (UIElement* e = it->second.get()) {
      dispatched = true;
      if (e->isActiveAndEnabled()) e->PointerUp(PointerEvent{it->first, lastPosition[it->first]}, false);
      else e->PointerLost();
    }
    it = captured.erase(it);
  }
  std::size_t kept = 0;
  for (UIElement* e : publishers) {
    e->Publish();
    if (e->publishes_) publishers[kept++] = e;
  }
  publishers.resize(kept);
  return dispatched;
}

// ---- the module ----

UIModule::UIModule() : impl_(std::make_unique<Impl>()) {
  impl_->defaultSkin = GUISkin::Default();
  impl_->skin = impl_->defaultSkin;
}

UIModule::~UIModule() {
  if (g_active == impl_.get()) g_active = nullptr;
}

const std::vector<DrawItem>& UIModule::drawList() const {
  if (joinedVersion_ != itemsVersion_) {
    joined_ = retained_;
    joined_.insert(joined_.end(), immediate_.begin(), immediate_.end());
    joinedVersion_ = itemsVersion_;
  }
  return joined_;
}

void UIModule::DrawWithImGui() const {
  eng::DrawWithImGui(retained_, retainedText_.get());
  eng::DrawWithImGui(immediate_, immediateText_.get());
}

void UIModule::Refresh() {
  // The immediate-mode items of this frame stay; the retained ones are redone.
  impl_->Layout(retained_, /*force=*/true);
  ++itemsVersion_;
}

void UIModule::OnPhase(Phase p) {
  if (p != Phase::ButtonEvents) return;
  Impl& m = *impl_;
  m.GatherPointers();
  // Handlers find their widgets by the rectangles; what is drawn is their result.
  m.Layout(retained_, false, /*record=*/false);
  m.ProcessPointers();
  m.Layout(retained_);
  // This frame's calls become the drawn ones; the last ones' buffer is
  // emptied and kept for the next frame's calls.
  immediate_.swap(m.gui);
  m.gui.clear();
  ++itemsVersion_;
}

void UIModule::OnInterfaceBegin() {
  impl_->GatherPointers();
  impl_->BeginGUI();
  g_active = impl_.get();
}

void UIModule::OnInterfaceEnd() {
  impl_->EndGUI();
  if (g_active == impl_.get()) g_active = nullptr;
}

void UIModule::OnSceneUnloading() {
  for (auto& [id, ref] : impl_->captured)
    if (UIElement* e = ref.get()) e->PointerLost();
  impl_->captured.clear();
  impl_->widgets.clear();
  impl_->publishers.clear();
  impl_->laid = impl_->recorded = false;
  impl_->gui.clear();
  impl_->pressActive = false;
  retained_.clear();
  immediate_.clear();
  ++itemsVersion_;
}

bool UIModule::Press(const std::string& path) {
  if (!Engine::exists()) return false;
  GameObject* go = Engine::current().world().Find(path);
  if (!go || !go->activeInHierarchy()) return false;
  Button* b = go->GetComponent<Button>();
  return b && b->Press();
}

UIModule* InstallUI(Engine& engine) {
  auto* ui = engine.AddModule(std::make_unique<UIModule>());
  if (auto* in = engine.Get<InputModule>()) in->SetPressHandler([ui](const std::string& path) { return ui->Press(path); });
  engine.world().beforeEachOnGUI = [] { GUI::ResetState(); };
  return ui;
}

}  // namespace eng
