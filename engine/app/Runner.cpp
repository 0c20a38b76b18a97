#include "engine/app/Runner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <unistd.h>

#include "engine/app/Command.h"
#include "engine/app/Demo.h"
#include "engine/app/RunLog.h"
#include "engine/app/WindowLoop.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Limits.h"
#include "engine/core/SceneLoader.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UIModule.h"

namespace eng::app {

namespace fs = std::filesystem;

namespace {

std::string FirstScene(Engine& e) {
  auto list = e.sceneList();
  return list.empty() ? std::string() : list.front();
}

// A fresh folder under the system's temporary one, removed with everything in it.
struct TempDir {
  explicit TempDir(const std::string& stem) {
    std::error_code ec;
    for (int i = 0;; ++i) {
      path = fs::temp_directory_path(ec) / (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(i));
      if (fs::create_directories(path, ec) || i > 100) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  fs::path path;
};

fs::path DataDir(const Options& o) { return o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir); }

}  // namespace

void InstallModules(Engine& engine, const Options& o, bool windowed) {
  InstallSettings(engine, DataDir(o));
  InputModule* input = InstallInput(engine);
  InstallPhysics(engine);
  DesktopHostOptions host;
  host.channel = o.channel;
  host.versionDelay = o.versionDelay;
  host.ads = o.ads == "skip" ? AdPolicy::Skip : AdPolicy::Watch;
  host.adDelay = o.adDelay;
  host.headless = !windowed;
  // Before the interface: the advert screens draw inside its frame.
  InstallHost(engine, std::make_unique<DesktopHost>(host));
  InstallUI(engine);
  InstallAudio(engine, windowed);
  InstallRender(engine);
  if (!o.inputFile.empty()) input->LoadTimeline(o.inputFile);
  if (!o.recordFile.empty()) input->StartRecording(o.recordFile);
}

int Run(const Options& given, std::ostream& out, std::ostream& err) {
  if (auto why = Refusal(given)) {
    err << "dronehouse: " << *why << "\n";
    return 2;
  }
  if (given.subcommand) return given.subcommand->Run(given, out, err);
  // The demo keeps its progress in a folder of its own unless told otherwise:
  // its unlocks are no player's.
  Options o = given;
  std::optional<TempDir> demoData;
  if (o.demo && o.dataDir.empty()) {
    demoData.emplace("dronehouse-demo");
    o.dataDir = demoData->path.string();
  }
  const bool windowed = !o.headless;
  // A windowed demo still logs where a player's run does.
  RunLog log;
  if (!log.Open(o, windowed, DataDir(given), out, err)) return 1;
  EngineOptions eo;
  if (!o.contentDir.empty()) eo.contentDir = o.contentDir;
  eo.fixedDeltaTime = 0.02f;
  // Headless runs repeat exactly: seeded even when no seed is given.
  if (o.seed) eo.seed = o.seed;
  else if (!windowed) eo.seed = 1;
  eo.headless = !windowed;
  eo.development = o.dev;
  try {
    Engine engine(eo);
    Screen::SetSize(o.width, o.height);
    InstallModules(engine, o, windowed);
    std::string scene = o.scene;
    // A recording starts where the recorded run did, which need not be the
    // program's first scene (the delivery demo starts in its own menu). The
    // name comes from a file: only one of the game's own scenes is taken.
    if (scene.empty() && !o.demo && !o.inputFile.empty()) {
      scene = RecordedStartScene(o.inputFile);
      if (!scene.empty()) {
        const auto list = engine.sceneList();
        if (std::find(list.begin(), list.end(), scene) == list.end()) {
          err << "dronehouse: " << o.inputFile << " starts in the scene '" << limits::Quoted(scene)
              << "', which is not one of the game's scenes; give one with --scene\n";
          return 1;
        }
      }
    }
    if (scene.empty()) scene = FirstScene(engine);
    if (scene.empty()) {
      err << "dronehouse: no scene to start (content/scenes.yaml is empty)\n";
      return 1;
    }
    engine.LoadSceneNow(scene);
    if (o.demo) {
      // What plays the demo is the game's: it registered a driver.
      const DemoDriver& driver = RegisteredDemoDriver(o.demoWing);
      if (!driver) {
        if (o.demoWing.empty()) {
          err << "dronehouse: this build has no demo\n";
        } else {
          std::string wings;
          for (const std::string& w : DemoWings()) wings += (wings.empty() ? "" : ", ") + w;
          err << "dronehouse: no demo for the wing '" << o.demoWing << "' (demos of wings: "
              << (wings.empty() ? "none" : wings) << ")\n";
        }
        return 1;
      }
      if (std::string why = driver(engine, DemoRequest{o.demoLevel, o.demoWing}); !why.empty()) {
        err << "dronehouse: " << why << "\n";
        return 1;
      }
    }
    if (!o.recordFile.empty()) {
      InputModule* input = engine.Get<InputModule>();
      if (!input || !input->recording()) {
        err << "dronehouse: cannot write the recording " << o.recordFile << "\n";
        return 1;
      }
      input->NoteStartScene(engine.sceneName());
    }
    if (windowed) {
      WindowLoopOptions wo;
      wo.width = o.width;
      wo.height = o.height;
      wo.fullscreen = o.fullscreen;
      wo.screenshotPath = o.screenshot;
      if (o.frames) wo.maxFrames = wo.screenshotFrame = *o.frames;
      if (o.seconds) wo.maxSeconds = *o.seconds;
      // A screenshot shows the same moment on every run, however slow the machine.
      if (!o.screenshot.empty()) wo.fixedDt = static_cast<float>(o.dt);
      std::string why;
      const int code = RunWindowLoop(engine, wo, &why);
      Log::Flush();
      if (code != 0) {
        err << "dronehouse: " << why << "\n";
        return code;
      }
      // A demo's outcome is its errors, in a window as headless.
      if (o.demo && !engine.errors().empty()) {
        err << "dronehouse: " << engine.errors().size() << " error(s) during the run; the first: "
            << engine.errors().front() << "\n";
        return 1;
      }
      return 0;
    }
    // --seconds is a whole number of fixed frames; summing float frame times
    // would drift by one.
    std::optional<long long> limit;
    if (o.frames) limit = *o.frames;
    if (o.seconds) {
      long long bySeconds = std::llround(*o.seconds / o.dt);
      limit = limit ? std::min(*limit, bySeconds) : bySeconds;
    }
    long long frames = 0;
    while ((!limit || frames < *limit) && !engine.quitRequested()) {
      engine.Frame(o.dt);
      ++frames;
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
