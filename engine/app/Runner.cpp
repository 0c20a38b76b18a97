#include "engine/app/Runner.h"

#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

namespace eng::app {

namespace {

std::string FirstScene(Engine& e) {
  auto list = e.sceneList();
  return list.empty() ? std::string() : list.front();
}

void SetUpLog(const Options& o) {
  if (o.logFile.empty()) return;  // default sinks: standard error
  if (o.logFile == "-") {
    Log::ToStderr(true);
    return;
  }
  if (!Log::ToFile(o.logFile)) std::cerr << "dronehouse: cannot write the log to " << o.logFile << "\n";
  else Log::ToStderr(false);
}

}  // namespace

int Run(const Options& o, std::ostream& out, std::ostream& err) {
  if (!o.command.empty()) {
    err << "dronehouse: unknown command '" << o.command.front() << "' (see --help)\n";
    return 2;
  }
  SetUpLog(o);
  EngineOptions eo;
  if (!o.contentDir.empty()) eo.contentDir = o.contentDir;
  eo.fixedDeltaTime = 0.02f;
  eo.seed = o.seed ? o.seed : std::optional<std::uint64_t>(o.headless ? 1 : std::optional<std::uint64_t>{});
  eo.headless = true;
  try {
    Engine engine(eo);
    std::string scene = o.scene.empty() ? FirstScene(engine) : o.scene;
    if (scene.empty()) {
      err << "dronehouse: no scene to start (content/scenes.yaml is empty)\n";
      return 1;
    }
    engine.LoadSceneNow(scene);
    int frames = 0;
    double elapsed = 0;
    for (;;) {
      if (o.frames && frames >= *o.frames) break;
      if (o.seconds && elapsed >= *o.seconds - 1e-9) break;
      if (engine.quitRequested()) break;
      engine.Frame(o.dt);
      ++frames;
      elapsed += o.dt;
    }
    Log::Flush();
    if (!engine.errors().empty()) {
      err << "dronehouse: " << engine.errors().size() << " error(s) during the run; the first: "
          << engine.errors().front() << "\n";
      return 1;
    }
    out << "dronehouse: ran " << frames << " frames of scene " << engine.sceneName() << "\n";
    return 0;
  } catch (const LoadError& e) {
    Log::Flush();
    err << "dronehouse: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    Log::Flush();
    err << "dronehouse: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace eng::app
