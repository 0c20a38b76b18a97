#pragma once
// Immediate-mode interface for OnGUI. Rectangles are (x, y, width, height)
// from the top-left corner, in pixels unless a drawing matrix is set: the
// matrix maps them to the screen (a canvas of 1280 x 800 scaled to any screen
// is SetMatrix(TRS(0, identity, {W / 1280, H / 800, 1}))). The matrix, the
// colour and the skin hold until changed and return to identity, white and
// the default skin at the start of every interface frame.
//
// Buttons can be worked without a pointer: the arrow keys (the pad's d-pad
// presses them) or the pad's left stick move a focus between the buttons drawn
// last frame, nearest in that direction, and Return or the pad's A, released,
// clicks the focused one. The focus shows in the hover look only after such
// input, moves to the first button drawn when a new screen no longer has the
// focused one, and is hidden again when the pointer moves or presses.
//
// Outside the interface step nothing is drawn and no button reports a click.
#include <string_view>

#include "engine/core/Content.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

namespace eng {

enum class EventType { MouseDown, MouseUp, MouseDrag, KeyDown, KeyUp, Repaint, Layout, Used };

// The pointer or key event the interface frame is run for. OnGUI runs once per
// frame, drawing and handling input in the same pass, so the type is that
// frame's event (a release before a press, a press before a drag, pointer
// before keys), Repaint when nothing happened, and never Layout. A control
// that acts on the event marks it Used.
class GUIEvent {
 public:
  static GUIEvent& current();
  EventType type = EventType::Repaint;
  Vector2 mousePosition{0, 0};  // screen pixels, origin top-left
  KeyCode keyCode = KeyCode::None;
  int button = 0;
  void Use() { type = EventType::Used; }
};

Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

namespace GUI {
void Label(const Rect& r, std::string_view text);
void Label(const Rect& r, std::string_view text, const GUIStyle& style);
void Label(const Rect& r, std::string_view text, const Asset<GUIStyle>& style);  // unset: the skin's label

// True in the frame a click is released over it (pressed over it too).
bool Button(const Rect& r, std::string_view text);
bool Button(const Rect& r, std::string_view text, const GUIStyle& style);
bool Button(const Rect& r, std::string_view text, const Asset<GUIStyle>& style);  // unset: the skin's button
bool Button(const Rect& r, const Picture* image);
bool Button(const Rect& r, const Asset<Picture>& image);
bool Button(const Rect& r, const Picture* image, const GUIStyle& style);

void DrawTexture(const Rect& r, const Picture* image, ScaleMode mode = ScaleMode::StretchToFill);
void DrawTexture(const Rect& r, const Asset<Picture>& image, ScaleMode mode = ScaleMode::StretchToFill);

void Box(const Rect& r, std::string_view text);
void Box(const Rect& r, std::string_view text, const GUIStyle& style);

const Matrix4x4& matrix();
void SetMatrix(const Matrix4x4& m);
Color color();
void SetColor(Color c);
// The skin in use; its styles may be changed in place and the change lasts.
GUISkin& skin();
void SetSkin(const Asset<GUISkin>& s);  // unset: back to the default skin
void SetSkin(std::shared_ptr<GUISkin> s);

// Puts matrix, colour and skin back to their defaults.
void ResetState();
}  // namespace GUI

}  // namespace eng
