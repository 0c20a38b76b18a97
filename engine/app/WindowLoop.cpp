#include "engine/app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"

namespace eng {

int RunWindowLoop(Engine& engine, const WindowLoopOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    Log::Write("window: " + why, Log::Level::Error);
    if (error) *error = why;
    return 1;
  };
  std::string why;
  auto window = Window::Open(options, &why);
  if (!window) return fail(why);
  if (!window->AttachRenderer(engine)) return fail("the renderer cannot run on this OpenGL context");
  // The game's full-screen switch works this window while it is open.
  Screen::SetFullScreenControl([&window] { return window->fullscreen(); },
                               [&window](bool on) {
                                 window->SetFullscreen(on);
                                 return window->fullscreen() == on;
                               });
  struct Unhook {
    ~Unhook() { Screen::SetFullScreenControl({}, {}); }
  } unhook;

  const bool screenshot = !options.screenshotPath.empty();
  // The frame the run ends on by its own limit (-1: none). At a fixed frame
  // time a seconds limit is a whole number of frames, as headless; summed
  // float frame times would drift by one.
  int frameLimit = options.maxFrames;
  auto lower = [&frameLimit](int n) { frameLimit = frameLimit >= 0 ? std::min(frameLimit, n) : n; };
  double secondsLimit = options.maxSeconds;
  if (secondsLimit >= 0 && options.fixedDt > 0) {
    lower(static_cast<int>(std::llround(secondsLimit / options.fixedDt)));
    secondsLimit = -1;
  }
  if (screenshot && options.screenshotFrame > 0) lower(options.screenshotFrame);
  if (screenshot && frameLimit < 0 && secondsLimit < 0) frameLimit = 1;

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  // Without vsync the loop would spin; this keeps it near a display's rate.
  const double minFrame = 1.0 / 240.0;
  int frames = 0;
  double seconds = 0;
  bool limitReached = false;
  while (!engine.quitRequested()) {
    if ((frameLimit >= 0 && frames >= frameLimit) || (secondsLimit >= 0 && seconds >= secondsLimit)) {
      limitReached = true;
      break;
    }
    if (!window->PumpEvents(engine)) break;
    if (window->minimised()) {
      // The game holds still; the time away does not count as a frame.
      window->WaitForEvent(100);
      last = Clock::now();
      continue;
    }
    Clock::time_point now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    if (dt < minFrame && !screenshot) {
      std::this_thread::sleep_for(std::chrono::duration<double>(minFrame - dt));
      now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
    }
    last = now;
    if (options.fixedDt > 0) dt = options.fixedDt;
    engine.Frame(static_cast<float>(dt));
    ++frames;
    seconds += dt;
    limitReached = (frameLimit >= 0 && frames >= frameLimit) || (secondsLimit >= 0 && seconds >= secondsLimit);
    // The screenshot reads the frame before it is shown.
    if (limitReached && screenshot) break;
    window->Present(engine);
    if (limitReached) break;
  }
  if (!screenshot) return 0;
  if (!limitReached || frames == 0)
    return fail("the run ended after " + std::to_string(frames) + " frame(s), before the frame of the screenshot " +
                options.screenshotPath + ": none written");
  auto* r = engine.Get<RenderModule>();
  if (!r || !r->SaveScreenshot(options.screenshotPath))
    return fail("cannot write the screenshot " + options.screenshotPath);
  Log::Write("window: saved frame " + std::to_string(frames) + " to " + options.screenshotPath);
  return 0;
}

}  // namespace eng
