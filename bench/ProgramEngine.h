#pragma once
// The program's own headless engine, every module installed as a run
// installs them, on a settings folder of its own that goes with it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace bench {

struct ProgramEngine {
  std::filesystem::path dataDir;
  std::unique_ptr<eng::Engine> engine;

  ProgramEngine(const std::string& stem, float dt)
      : dataDir(std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dataDir);
    eng::EngineOptions o;
    o.seed = 1;
    o.fixedDeltaTime = dt;
    o.headless = true;
    engine = std::make_unique<eng::Engine>(o);
    eng::Screen::SetSize(1280, 800);
    eng::app::Options ao;
    ao.headless = true;
    ao.dataDir = dataDir.string();
    eng::app::InstallModules(*engine, ao, /*windowed=*/false);
    eng::Log::ToStderr(false);
  }
  ~ProgramEngine() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  ProgramEngine(const ProgramEngine&) = delete;
};

}  // namespace bench
