#pragma once
// Input as game code reads it: named axes and buttons (defined in
// content/input.yaml), keys, game-pad buttons, touches, the mouse, the device
// acceleration. Values are those of the current frame; "Down" and "Up" are
// true only in the frame the change happened.
//
// On-screen controls (engine/ui) feed virtual axes and buttons with
// SetVirtualAxis / SetVirtualButton. A value set there is read from the next
// input phase on (the next frame's Start/Update/...), and stays until it is set
// again or the scene is unloaded. A named axis reads whichever is larger in
// magnitude, the virtual value or the device value (keys, pad stick, mouse
// motion); a named button is held while its keys or its virtual button are.
// GetDeviceAxis and GetVirtualAxis read the two sides apart, for controls that
// add them up themselves.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class KeyCode {
  None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
  LeftAlt, RightAlt, UpArrow, DownArrow, LeftArrow, RightArrow, PageUp, PageDown, Home, End,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  Count
};
// "A", "Space", "Escape", "UpArrow", "Mouse0", "JoystickButton0", ...; None when unknown.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       // pixels, origin bottom-left (as screen positions are)
  Vector2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

namespace Input {
float GetAxis(std::string_view name);     // smoothed as the axis definition says
float GetAxisRaw(std::string_view name);  // -1, 0 or 1 for keys; raw for sticks
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);
bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);
bool GetKeyUp(KeyCode k);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();  // pixels, origin bottom-left
int touchCount();
Touch GetTouch(int index);
const std::vector<Touch>& touches();
Vector3 acceleration();  // device tilt, in g; (0, 0, -1) lying flat face up
bool anyKey();
bool anyKeyDown();

// Pointer visibility and lock (the window honours them).
bool cursorVisible();
void SetCursorVisible(bool visible);
bool cursorLocked();
void SetCursorLocked(bool locked);

// On-screen controls.
void SetVirtualAxis(std::string_view name, float value);
void SetVirtualButton(std::string_view name, bool held);

// The two sides of a named axis or button, read apart.
float GetDeviceAxis(std::string_view name);     // keys, pad stick, mouse only
float GetDeviceAxisRaw(std::string_view name);
float GetVirtualAxis(std::string_view name);    // 0 until set
bool GetVirtualButton(std::string_view name);
bool GetVirtualButtonDown(std::string_view name);
bool GetVirtualButtonUp(std::string_view name);

// Mouse motion and wheel of this frame (pixels, wheel steps).
Vector2 mouseDelta();
Vector2 mouseScrollDelta();
}  // namespace Input

// Screen size in pixels (the window's, or the headless run's).
namespace Screen {
int width();
int height();
void SetSize(int width, int height);  // window module and headless runner; 1280 x 800 until set, sizes below 1 ignored
// Full screen, where the run has a window: false (and nothing changes) in a
// headless run or before the window opens; SetFullScreen says whether it took.
bool fullScreenAvailable();
bool fullScreen();
bool SetFullScreen(bool on);
// The window loop's hooks while its window is open; empty functions: none.
void SetFullScreenControl(std::function<bool()> get, std::function<bool(bool)> set);
}  // namespace Screen

}  // namespace eng
