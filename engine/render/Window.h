#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context. It feeds
// keyboard, mouse, touch, game pad and accelerometer into the input module,
// keeps Screen's size current, toggles full screen on F11 and Alt+Enter, and
// holds the game (and its sound) while minimised.
#include <memory>
#include <string>

namespace eng {

class Engine;

struct WindowOptions {
  int width = 1280;
  int height = 800;
  bool fullscreen = false;
  bool hidden = false;  // an off-screen context (tests, benchmarks)
  bool vsync = true;
  std::string title = "dronehouse";
};

class Window {
 public:
  // Opens the window and makes its GL context current; null (and `error`
  // set) when there is no display or no GL 3.3 context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;

  int drawableWidth() const;
  int drawableHeight() const;
  bool minimised() const;
  bool fullscreen() const;
  void SetFullscreen(bool on);

  // Handles the queued window and device events; device input goes to the
  // engine's input module, if it has one. False once the window was closed.
  bool PumpEvents(Engine& engine);
  // Starts the renderer on this window's context and, for a shown window,
  // the immediate-mode pass that draws the interface.
  bool AttachRenderer(Engine& engine);
  // Copies the frame to the window and shows it.
  void Present(Engine& engine);
  // Sleeps until an event arrives or `ms` milliseconds pass.
  void WaitForEvent(int ms);

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
