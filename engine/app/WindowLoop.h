#pragma once
// The windowed game loop: frames at the real time between them, in a window,
// until the game quits, the window closes or the run's limit is reached.
#include <string>

#include "engine/render/Window.h"

namespace eng {

class Engine;

struct WindowLoopOptions : WindowOptions {
  int maxFrames = -1;         // 0 or more: the run ends after this many frames
  double maxSeconds = -1;     // 0 or more: the run ends once this much frame time has passed
  std::string screenshotPath; // non-empty: a PNG of the run's last frame is written there
  int screenshotFrame = 0;    // above 0: the run ends after this frame (1 is the first); 0: at its limit,
                              // or after the first frame when it has none
  float fixedDt = 0;          // above 0: every frame advances the game by this much, not by the clock
};

// Opens the window and runs the engine in it. Returns the exit code: 0 on a
// normal end; 1 when the window or its renderer cannot start, the screenshot
// cannot be written, or the run ended before the screenshot's frame; `error`
// (if given) then says why.
int RunWindowLoop(Engine& engine, const WindowLoopOptions& options, std::string* error = nullptr);

}  // namespace eng
