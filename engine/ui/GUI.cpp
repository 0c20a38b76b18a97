/*
 * Runs one immediate-mode interface frame over the shared state that ActiveGUI returns. BeginGUI
 * must come first: it picks the pointer to follow, boils the input down to a single event and
 * moves the key or pad focus. The controls then append draw items in call order, back to front,
 * and the buttons test the stored press and release positions against their rectangles. EndGUI
 * comes last, letting go of a finished press and rehoming a lost focus. When ActiveGUI returns
 * null, the controls and setters do nothing and the getters give defaults.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UIModuleImpl.h"

namespace eng {

UIModule::Impl* ActiveGUI();

GUIEvent& GUIEvent::current() {
  static GUIEvent outside;  // read outside an interface frame: a plain repaint
  if (auto* m = ActiveGUI()) return m->event;
  // Reset on each call, so nothing a caller writes here, such as a Use, carries over to the next
  // read.
  outside = GUIEvent{};
  return outside;
}

// Scales first, then rotates, then moves: with t = (100, 0, 0), no rotation and s = (2, 2, 1), the
// point (10, 5) lands on (120, 10).
Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s) {
  return glm::translate(Matrix4x4(1.f), t) * glm::toMat4(r) * glm::scale(Matrix4x4(1.f), s);
}

// ---- frame state ----

Vector2 UIModule::Impl::ToGUI(Vector2 p) const {
  // Relies on SetMatrix keeping inverse in step with matrix. Pointer positions are in screen
  // pixels while controls are in drawing units, so hit tests go through here.
  if (identity) return p;
  const Vector4 v = inverse * Vector4(p.x, p.y, 0, 1);
  return {v.x, v.y};
}

Rect UIModule::Impl::ToScreen(const Rect& r) const {
  if (identity) return r;
  // Rotation is not drawn: the rectangle's corners are mapped and boxed.
  const Vector4 a = matrix * Vector4(r.x, r.y, 0, 1);
  const Vector4 b = matrix * Vector4(r.x + r.width, r.y + r.height, 0, 1);
  // The minimum and the absolute size keep a mirrored rectangle positive. With a scale of 2 and a
  // move of (10, 0), the rectangle (5, 5, 20, 10) maps to the corners (20, 10) and (60, 30),
  // giving (20, 10, 40, 20).
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return Rect{x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

float UIModule::Impl::FontScale() const {
  // The length of the second column is the vertical scale, so text follows the height: under a
  // scale of (1.5, 2, 1) a size of 14 becomes 28.
  return identity ? 1.f : glm::length(Vector3(matrix[1]));
}

void UIModule::Impl::BeginGUI() {
  gui.clear();
  matrix = inverse = Matrix4x4(1.f);
  identity = true;
  color = Color::white();
  if (skin != defaultSkin) skin = defaultSkin;  // no count taken and given back every frame
  event = GUIEvent{};
  releasedNow = false;
  pointerHeld = false;

  // The immediate-mode controls follow one pointer: the first to press,
  // until it is released.
  const PointerSample* release = nullptr;
  const PointerSample* hold = nullptr;
  bool pressedNow = false;
  // A press from an earlier frame is followed by its pointer id; other pointers that go down
  // meanwhile are ignored.
  if (pressActive) {
    const PointerSample* mine = nullptr;
    for (const auto& p : pointers) if (p.id == pressPointer) mine = &p;
    if (!mine) pressActive = false;  // gone without a release: no click from it
    else if (mine->up) release = mine;
    else hold = mine;
  }
  // Also reached when the followed pointer has just vanished, so a new press can take over in the
  // same frame.
  if (!pressActive) {
    for (const auto& p : pointers) {
      if (!p.down) continue;
      pressActive = true;
      pressedNow = true;
      pressPointer = p.id;
      pressPos = p.position;
      if (p.up) release = &p;  // pressed and let go within one frame
      else hold = &p;
      break;
    }
  }
  // One look-up of the input module for the frame's questions; without one
  // there are no keys and the mouse rests at the origin.
  const InputModule* in = Engine::exists() ? Engine::current().Get<InputModule>() : nullptr;
  const Vector2 mouse = in ? in->mousePosition() : Vector2{0, 0};
  const bool anyKey = in && in->anyKey();
  // The mouse is measured from the bottom and the interface from the top: on a screen 800 high, a
  // mouse y of 100 becomes 700.
  hoverPos = {mouse.x, static_cast<float>(Screen::height()) - mouse.y};

  // Release outranks press, so a tap within one frame reports only MouseUp. pressPos was stored
  // above, so DoButton can still see it as a full click.
  if (release && pressActive) {
    releasedNow = true;
    releasePos = release->position;
    event.type = EventType::MouseUp;
    event.mousePosition = releasePos;
  } else if (pressedNow) {
    event.type = EventType::MouseDown;
    event.mousePosition = pressPos;
    pointerHeld = true;
  } else if (hold) {
    pointerHeld = true;
    event.mousePosition = hold->position;
    auto it = lastPosition.find(hold->id);
    // A pointer held still leaves the type at Repaint.
    if (it == lastPosition.end() || it->second != hold->position) event.type = EventType::MouseDrag;
  } else if (in && in->anyKeyDown()) {
    event.type = EventType::KeyDown;
    // The event has room for one key; if several went down together, the lowest-numbered is
    // reported.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
      if (in->KeyDown(static_cast<KeyCode>(k))) { event.keyCode = static_cast<KeyCode>(k); break; }
  } else if (in && (anyKey || keyHeldLastFrame)) {
    // keyHeldLastFrame keeps this scan alive for the frame in which anyKey has already turned
    // false; idle frames skip the loop.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
      if (in->KeyUp(static_cast<KeyCode>(k))) {
        event.type = EventType::KeyUp;
        event.keyCode = static_cast<KeyCode>(k);
        break;
      }
  }
  keyHeldLastFrame = anyKey;
  if (event.type == EventType::Repaint) event.mousePosition = hoverPos;

  // Focus navigation by keys and pad; any use of the pointer hides it again.
  buttonsLastFrame.swap(buttonsDrawn);
  // The swap gave MoveFocus last frame's rectangles, since this frame's buttons are not drawn yet;
  // DoButton refills this list.
  buttonsDrawn.clear();
  submitNow = false;
  // A negative lastMouse.x never counts as movement.
  if (!pointers.empty() || (lastMouse.x >= 0 && mouse != lastMouse)) focusShown = false;
  lastMouse = mouse;
  if (in) {
    Vector2 dir{0, 0};
    if (in->KeyDown(KeyCode::RightArrow)) dir = {1, 0};
    else if (in->KeyDown(KeyCode::LeftArrow)) dir = {-1, 0};
    else if (in->KeyDown(KeyCode::DownArrow)) dir = {0, 1};
    else if (in->KeyDown(KeyCode::UpArrow)) dir = {0, -1};
    // The stick acts once each time it is pushed past half way (and let back under a third).
    auto side = [](float v, float last) { return v > 0.5f ? 1.f : v < -0.5f ? -1.f : std::fabs(v) < 0.33f ? 0.f : last; };
    // With x readings of 0.6, 0.4, 0.2, 0.6 the side is 1, 1, 0, 1: the focus moves on the first
    // and last only, so a stick wavering around half way does not repeat.
    const Vector2 stick{side(in->padAxis(0), stickLast.x), side(in->padAxis(1), stickLast.y)};  // y down
    if (dir == Vector2{0, 0}) {
      if (stick.x != 0 && stick.x != stickLast.x) dir = {stick.x, 0};
      else if (stick.y != 0 && stick.y != stickLast.y) dir = {0, stick.y};
    }
    // Stored even when an arrow key won, so that the same push does not act a frame later.
    stickLast = stick;
    if (dir != Vector2{0, 0}) MoveFocus(dir);
    // Decided after MoveFocus, so a submit in the same frame as a move goes to the newly focused
    // button.
    submitNow = focusShown && (in->KeyUp(KeyCode::Return) || in->KeyUp(KeyCode::JoystickButton0));
  }
}

// Buttons have no identity but their screen rectangle, so r must be in screen pixels. One that
// shifts or resizes by half a pixel or more no longer counts as focused.
bool UIModule::Impl::Focused(const Rect& r) const {
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
  return focusShown && near(r.x, focus.x) && near(r.y, focus.y) && near(r.width, focus.width) &&
         near(r.height, focus.height);
}

void UIModule::Impl::MoveFocus(Vector2 dir) {
  const auto& list = buttonsLastFrame;
  if (list.empty()) return;
  bool known = false;
  for (const Rect& r : list) known = known || (focusShown && Focused(r));
  if (!known) {  // the first press shows the focus on the first button drawn
    focus = list.front();
    focusShown = true;
    return;
  }
  // The nearest button whose centre lies that way, counting a sideways step double.
  const Vector2 from{focus.x + focus.width / 2, focus.y + focus.height / 2};
  const Rect* best = nullptr;
  float bestScore = 0;
  for (const Rect& r : list) {
    const Vector2 d = Vector2{r.x + r.width / 2, r.y + r.height / 2} - from;
    const float along = d.x * dir.x + d.y * dir.y;
    // Drops the focused button itself and those level with it or behind it.
    if (along <= 1) continue;
    // Going right, a button offset by (100, 0) scores 100 and one offset by (60, 30) scores 60 + 2
    // * 30 = 120, so the straight one wins. On a tie the button drawn earlier stays.
    const float score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
    if (!best || score < bestScore) best = &r, bestScore = score;
  }
  // With nothing that way the focus stays put; it does not wrap round.
  if (best) focus = *best;
}

void UIModule::Impl::EndGUI() {
  // Cleared only now, because the buttons need pressActive during the release frame to recognise a
  // click.
  if (releasedNow) pressActive = false;
  // A new screen: the focus moves to its first button.
  if (focusShown && !buttonsDrawn.empty()) {
    bool present = false;
    for (const Rect& r : buttonsDrawn) present = present || Focused(r);
    if (!present) focus = buttonsDrawn.front();
  }
}

namespace GUI {

namespace {

using Impl = UIModule::Impl;

Color Tint(const Impl& m, Color c) { return Color(c.r * m.color.r, c.g * m.color.g, c.b * m.color.b, c.a * m.color.a); }

float FontSize(const Impl& m, const GUIStyle& st) {
  return static_cast<float>(st.fontSize > 0 ? st.fontSize : m.skin->fontSize) * m.FontScale();
}

// Converts to screen pixels at once, so a later SetMatrix does not move items already added.
// Finish with the returned reference before the next Add, as growing the list can move its items.
DrawItem& Add(Impl& m, DrawKind kind, const Rect& r) {
  DrawItem& d = m.gui.emplace_back();
  d.kind = kind;
  d.rect = m.ToScreen(r);
  return d;
}

void SetPicture(Impl& m, DrawItem& d, const Picture* p) {
  d.SetPicture(p);
  d.color = Tint(m, Color::white());
}

void SetText(Impl& m, DrawItem& d, std::string_view text, const GUIStyle& st, const GUIStyleState& state) {
  d.text.assign(text);
  d.textColor = Tint(m, state.textColor);
  d.fontSize = FontSize(m, st);
  d.alignment = st.alignment;
  d.wordWrap = st.wordWrap;
  // Padding is in drawing units and the inset in pixels: left and right take the horizontal scale,
  // top and bottom the vertical. A right padding of 28 under a scale of 2 keeps 56 pixels clear.
  if (st.padding != Vector4{0, 0, 0, 0}) {
    const float sx = m.identity ? 1.f : glm::length(Vector3(m.matrix[0]));
    const float sy = m.identity ? 1.f : glm::length(Vector3(m.matrix[1]));
    d.textInset = {st.padding.x * sx, st.padding.y * sx, st.padding.z * sy, st.padding.w * sy};
  }
}

bool DoButton(const Rect& r, std::string_view text, const Picture* image, const GUIStyle& st) {
  Impl* m = ActiveGUI();
  if (!m) return false;
  const bool pressedHere = m->pressActive && r.Contains(m->ToGUI(m->pressPos));
  // Both ends of the click must lie in the rectangle. A click marked Used is no longer MouseUp, so
  // where buttons overlap the one drawn first takes it.
  const bool clicked = m->event.type == EventType::MouseUp && m->releasedNow && pressedHere &&
                       r.Contains(m->ToGUI(m->releasePos));
  const Rect screen = m->ToScreen(r);
  const bool focused = m->Focused(screen);
  m->buttonsDrawn.push_back(screen);
  const bool submitted = focused && m->submitNow && m->event.type != EventType::Used;
  // The pressed look depends on where the press began, so it stays while the pointer is held, even
  // after sliding off. While the focus shows, hovering is ignored so that two buttons do not light
  // up.
  const GUIStyleState& state = (pressedHere && m->pointerHeld) ? st.active
                             : (focused || (!m->focusShown && r.Contains(m->ToGUI(m->hoverPos)))) ? st.hover
                             : st.normal;
  DrawItem& d = Add(*m, DrawKind::Button, r);
  SetPicture(*m, d, state.background.get());
  SetText(*m, d, text, st, state);
  if (image) {
    // The picture sits inside the button's own background.
    DrawItem& p = Add(*m, DrawKind::Picture, r);
    SetPicture(*m, p, image);
  }
  if (submitted) {
    m->submitNow = false;  // one button per press
    m->event.Use();
    return true;
  }
  if (clicked) m->event.Use();
  return clicked;
}

}  // namespace

void Label(const Rect& r, std::string_view text, const GUIStyle& st) {
  Impl* m = ActiveGUI();
  if (!m) return;
  DrawItem& d = Add(*m, DrawKind::Text, r);
  SetPicture(*m, d, st.normal.background.get());
  SetText(*m, d, text, st, st.normal);
}
void Label(const Rect& r, std::string_view text) {
  if (Impl* m = ActiveGUI()) Label(r, text, m->skin->label);
}
void Label(const Rect& r, std::string_view text, const Asset<GUIStyle>& st) {
  if (st) Label(r, text, *st.get());
  else Label(r, text);
}

bool Button(const Rect& r, std::string_view text, const GUIStyle& st) { return DoButton(r, text, nullptr, st); }
bool Button(const Rect& r, std::string_view text) {
  Impl* m = ActiveGUI();
  return m && DoButton(r, text, nullptr, m->skin->button);
}
bool Button(const Rect& r, std::string_view text, const Asset<GUIStyle>& st) {
  return st ? Button(r, text, *st.get()) : Button(r, text);
}
bool Button(const Rect& r, const Picture* image, const GUIStyle& st) { return DoButton(r, {}, image, st); }
bool Button(const Rect& r, const Picture* image) {
  Impl* m = ActiveGUI();
  return m && DoButton(r, {}, image, m->skin->button);
}
bool Button(const Rect& r, const Asset<Picture>& image) { return Button(r, image.get()); }

void DrawTexture(const Rect& r, const Picture* image, ScaleMode mode) {
  Impl* m = ActiveGUI();
  if (!m || !image) return;
  Rect target = r;
  Rect uv{0, 0, 1, 1};
  // Sizes of zero or less fall back to stretching, which avoids dividing by them.
  if (mode != ScaleMode::StretchToFill && image->width > 0 && image->height > 0 && r.width > 0 && r.height > 0) {
    const float pa = static_cast<float>(image->width) / image->height, ra = r.width / r.height;
    if (mode == ScaleMode::ScaleToFit) {
      // A 200 x 100 picture in a 100 x 100 rectangle has pa = 2 and ra = 1: the height becomes 50
      // and y moves down by 25.
      if (pa > ra) { target.height = r.width / pa; target.y += (r.height - target.height) / 2; }
      else { target.width = r.height * pa; target.x += (r.width - target.width) / 2; }
    } else {  // crop the picture to the rectangle's shape
      // The same picture cropped instead keeps the full rectangle and shows uv.width = 0.5 from
      // uv.x = 0.25, its middle half.
      if (pa > ra) { uv.width = ra / pa; uv.x = (1 - uv.width) / 2; }
      else { uv.height = pa / ra; uv.y = (1 - uv.height) / 2; }
    }
  }
  DrawItem& d = Add(*m, DrawKind::Picture, target);
  SetPicture(*m, d, image);
  d.uv = uv;
}
void DrawTexture(const Rect& r, const Asset<Picture>& image, ScaleMode mode) { DrawTexture(r, image.get(), mode); }

void Box(const Rect& r, std::string_view text, const GUIStyle& st) {
  Impl* m = ActiveGUI();
  if (!m) return;
  DrawItem& d = Add(*m, DrawKind::Rect, r);
  SetPicture(*m, d, st.normal.background.get());
  // The renderer fills a Rect item that has no picture with its colour, so without this a box
  // lacking a background would be a solid block in the GUI colour.
  if (!d.picture) d.color = Color::clear();
  SetText(*m, d, text, st, st.normal);
}
void Box(const Rect& r, std::string_view text) {
  if (Impl* m = ActiveGUI()) Box(r, text, m->skin->box);
}

const Matrix4x4& matrix() {
  static const Matrix4x4 id(1.f);
  Impl* m = ActiveGUI();
  // This refers to the live state, so copy it if you mean to restore it after SetMatrix.
  return m ? m->matrix : id;
}
// The matrix must be invertible, since hit tests use the inverse.
void SetMatrix(const Matrix4x4& mat) {
  Impl* m = ActiveGUI();
  if (!m) return;
  m->matrix = mat;
  m->identity = mat == Matrix4x4(1.f);
  m->inverse = glm::inverse(mat);
}
Color color() {
  Impl* m = ActiveGUI();
  return m ? m->color : Color::white();
}
void SetColor(Color c) {
  if (Impl* m = ActiveGUI()) m->color = c;
}
GUISkin& skin() {
  // Edits made while no interface is active go to this separate skin.
  static std::shared_ptr<GUISkin> outside = GUISkin::Default();
  Impl* m = ActiveGUI();
  return m ? *m->skin : *outside;
}
void SetSkin(std::shared_ptr<GUISkin> s) {
  if (Impl* m = ActiveGUI()) m->skin = s ? std::move(s) : m->defaultSkin;
}
void SetSkin(const Asset<GUISkin>& s) { SetSkin(s.ptr); }

void ResetState() {
  Impl* m = ActiveGUI();
  if (!m) return;
  m->matrix = m->inverse = Matrix4x4(1.f);
  m->identity = true;
  m->color = Color::white();
  // Only the choice of skin is undone; edits made in place to the default skin remain.
  m->skin = m->defaultSkin;
}

}  // namespace GUI
}  // namespace eng
