#pragma once
// The program's own windowed frame for the rendering benchmarks: the engine
// with every module a windowed run installs, the renderer and the interface
// pass attached to one hidden window, on a settings folder of its own that
// goes with it. A frame is Engine::Frame, Window::Present and a glFinish, so
// the time is the GPU's too. `error` says why there is none (no display, no
// usable GL context).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"

namespace bench {

struct WindowedEngine {
  std::filesystem::path dataDir;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::Window> window;
  eng::RenderModule* render = nullptr;
  std::string error;

  WindowedEngine(const std::string& stem, int width, int height)
      : dataDir(std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()))) {
    if (!std::getenv("DISPLAY")) {
      error = "no DISPLAY: run under xvfb-run to measure rendering";
      return;
    }
    std::filesystem::remove_all(dataDir);
    eng::EngineOptions eo;
    eo.seed = 1;
    eo.fixedDeltaTime = 0.02f;
    engine = std::make_unique<eng::Engine>(eo);
    eng::Screen::SetSize(width, height);
    eng::app::Options ao;
    ao.dataDir = dataDir.string();
    eng::app::InstallModules(*engine, ao, /*windowed=*/true);
    eng::Log::ToStderr(false);
    eng::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.vsync = false;
    window = eng::Window::Open(wo, &error);
    if (!window) return;
    if (!window->AttachRenderer(*engine)) {
      error = "the renderer cannot run on this GL context";
      return;
    }
    render = engine->Get<eng::RenderModule>();
  }
  ~WindowedEngine() {
    window.reset();
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  WindowedEngine(const WindowedEngine&) = delete;

  void Frame(float dt) {
    engine->Frame(dt);
    window->Present(*engine);
    render->Finish();
  }
};

}  // namespace bench
