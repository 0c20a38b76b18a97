/*
 * Gives game code free functions for input and screen state. Input queries are forwarded to the
 * input module of the running engine and return neutral values when there is none, so callers need
 * no check of their own. Key names come from a table indexed by key code. Screen size and
 * full-screen control are kept in this file's own variables and work without an engine; the
 * full-screen functions have to be supplied from outside first.
 */
#include "engine/input/Input.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"

namespace eng {

namespace {

// Indexed by the numeric key code, so the order must follow the KeyCode enum exactly.
constexpr std::array<const char*, static_cast<int>(KeyCode::Count)> kKeyNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "PageUp", "PageDown", "Home", "End",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3", "JoystickButton4",
    "JoystickButton5", "JoystickButton6", "JoystickButton7", "JoystickButton8", "JoystickButton9",
};
// Missing entries would be filled with null at the end, so a table that is too short fails to
// compile. Two names in the wrong order are not noticed here.
static_assert(kKeyNames.back() != nullptr, "one name per key code");

// Asked a dozen times a frame (every key, axis and stick): made part of each
// caller rather than called.
[[gnu::always_inline]] inline InputModule* M() {
  Engine* e = Engine::running();
  return e ? e->Get<InputModule>() : nullptr;
}

// Both stay empty until SetFullScreenControl is called; calling an empty std::function throws,
// hence the checks below.
std::function<bool()> fullScreenGet;
std::function<bool(bool)> fullScreenSet;

// The size reported until the first valid SetSize.
int screenWidth = 1280;
int screenHeight = 800;

}  // namespace

KeyCode KeyFromName(std::string_view name) {
  // Starts at 1 because entry 0 is "None", which is also the answer for an unknown name. The match
  // is exact, including case: "space" does not find "Space".
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyName(KeyCode k) {
  int i = static_cast<int>(k);
  // A code outside the table gives "None", so the result is never null and can be printed
  // directly.
  return i >= 0 && i < static_cast<int>(KeyCode::Count) ? kKeyNames[i] : "None";
}

namespace Input {

float GetAxis(std::string_view name) { auto* m = M(); return m ? m->Axis(name, false) : 0.f; }
float GetAxisRaw(std::string_view name) { auto* m = M(); return m ? m->Axis(name, true) : 0.f; }
// The second argument of Button picks the question: 0 for held, 1 for pressed, 2 for released. The
// virtual button functions below use the same numbers.
bool GetButton(std::string_view name) { auto* m = M(); return m && m->Button(name, 0); }
bool GetButtonDown(std::string_view name) { auto* m = M(); return m && m->Button(name, 1); }
bool GetButtonUp(std::string_view name) { auto* m = M(); return m && m->Button(name, 2); }
bool GetKey(KeyCode k) { auto* m = M(); return m && m->Key(k); }
bool GetKeyDown(KeyCode k) { auto* m = M(); return m && m->KeyDown(k); }
bool GetKeyUp(KeyCode k) { auto* m = M(); return m && m->KeyUp(k); }

static KeyCode MouseKey(int button) {
  // Relies on the mouse codes following each other in the enum: button 1 is Mouse0 + 1, which is
  // Mouse1. A number out of range becomes None, not some neighbouring key.
  return button >= 0 && button < kMouseButtons ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                               : KeyCode::None;
}
bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

Vector2 mousePosition() { auto* m = M(); return m ? m->mousePosition() : Vector2{0, 0}; }
Vector2 mouseDelta() { auto* m = M(); return m ? m->mouseDelta() : Vector2{0, 0}; }
Vector2 mouseScrollDelta() { auto* m = M(); return m ? m->scrollDelta() : Vector2{0, 0}; }

int touchCount() { return static_cast<int>(touches().size()); }
Touch GetTouch(int index) {
  const auto& t = touches();
  // Returns a copy, and a default Touch for a bad index, so a stale index cannot read past the
  // end.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& touches() {
  // The function returns a reference, so the empty list must outlive the call; a plain local would
  // leave it dangling.
  static const std::vector<Touch> none;
  auto* m = M();
  return m ? m->touches() : none;
}

// Without a module this is a unit vector along negative z, not zero, so code that normalises it
// still gets a direction.
Vector3 acceleration() { auto* m = M(); return m ? m->acceleration() : Vector3{0, 0, -1}; }
bool anyKey() { auto* m = M(); return m && m->anyKey(); }
bool anyKeyDown() { auto* m = M(); return m && m->anyKeyDown(); }

bool cursorVisible() { auto* m = M(); return m ? m->cursorVisible : true; }
// Without a module the setting is dropped, not remembered for an engine started later; the same
// goes for the lock and the virtual controls.
void SetCursorVisible(bool visible) { if (auto* m = M()) m->cursorVisible = visible; }
bool cursorLocked() { auto* m = M(); return m && m->cursorLocked; }
void SetCursorLocked(bool locked) { if (auto* m = M()) m->cursorLocked = locked; }

void SetVirtualAxis(std::string_view name, float value) { if (auto* m = M()) m->SetVirtualAxis(name, value); }
void SetVirtualButton(std::string_view name, bool held) { if (auto* m = M()) m->SetVirtualButton(name, held); }

// Differs from GetAxis only in the third argument, which GetAxis leaves at its default.
float GetDeviceAxis(std::string_view name) { auto* m = M(); return m ? m->Axis(name, false, false) : 0.f; }
float GetDeviceAxisRaw(std::string_view name) { auto* m = M(); return m ? m->Axis(name, true, false) : 0.f; }
float GetVirtualAxis(std::string_view name) { auto* m = M(); return m ? m->VirtualAxis(name) : 0.f; }
bool GetVirtualButton(std::string_view name) { auto* m = M(); return m && m->VirtualButton(name, 0); }
bool GetVirtualButtonDown(std::string_view name) { auto* m = M(); return m && m->VirtualButton(name, 1); }
bool GetVirtualButtonUp(std::string_view name) { auto* m = M(); return m && m->VirtualButton(name, 2); }

}  // namespace Input

namespace Screen {
int width() { return screenWidth; }
int height() { return screenHeight; }
void SetSize(int width, int height) {
  // Both sides must be positive or neither changes: SetSize(0, 600) keeps the old width and
  // height, so callers can divide by them.
  if (width > 0 && height > 0) {
    screenWidth = width;
    screenHeight = height;
  }
}
// Both functions are needed; with only one of them set, full screen counts as unavailable, and
// fullScreen and SetFullScreen return false without calling it.
bool fullScreenAvailable() { return fullScreenGet && fullScreenSet; }
bool fullScreen() { return fullScreenAvailable() && fullScreenGet(); }
bool SetFullScreen(bool on) { return fullScreenAvailable() && fullScreenSet(on); }
// Replaces both functions together; passing empty ones turns the control off again.
void SetFullScreenControl(std::function<bool()> get, std::function<bool(bool)> set) {
  fullScreenGet = std::move(get);
  fullScreenSet = std::move(set);
}
}  // namespace Screen

}  // namespace eng
