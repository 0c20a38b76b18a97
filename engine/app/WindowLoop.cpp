#include "engine/app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

  const bool screenshot = !options.screenshotPath.empty();
  // The frame the run ends on by its own limit (0: none).
  int frameLimit = options.maxFrames;
  if (screenshot && options.screenshotFrame > 0)
    frameLimit = frameLimit > 0 ? std::min(frameLimit, options.screenshotFrame) : options.screenshotFrame;
  if (screenshot && frameLimit <= 0 && options.maxSeconds <= 0) frameLimit = 1;

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  // Without vsync the loop would spin; this keeps it near a display's rate.
  const double minFrame = 1.0 / 240.0;
  int frames = 0;
  double seconds = 0;
  bool limitReached = false;
  while (!engine.quitRequested()) {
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
    limitReached = (frameLimit > 0 && frames >= frameLimit) || (options.maxSeconds > 0 && seconds >= options.maxSeconds);
    // The screenshot reads the frame before it is shown.
    if (limitReached && screenshot) break;
    window->Present(engine);
    if (limitReached) break;
  }
  if (!screenshot) return 0;
  if (!limitReached)
    return fail("the run ended after " + std::to_string(frames) + " frame(s), before the frame of the screenshot " +
                options.screenshotPath + ": none written");
  auto* r = engine.Get<RenderModule>();
  if (!r || !r->SaveScreenshot(options.screenshotPath))
    return fail("cannot write the screenshot " + options.screenshotPath);
  Log::Write("window: saved frame " + std::to_string(frames) + " to " + options.screenshotPath);
  return 0;
}

}  // namespace eng
