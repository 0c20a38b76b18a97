#pragma once
// The room-tour drone under test: every module headless, a fresh settings
// store, the game's content, and either a tiny scene of one drone and a wall
// or the real game scene. Input arrives as a player's would: keys and pad
// sticks queued on the input module, read from the next frame on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/settings/Settings.h"
#include "roomtour/kontroller.h"

class PlayFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  PlayFixture() {
    static std::atomic<int> serial{0};
    dataDir = std::filesystem::temp_directory_path() /
              ("dh_tourplay_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(dataDir);
    eng::app::Options o;
    o.dataDir = dataDir.string();
    eng::EngineOptions eo;
    eo.seed = 1;
    engine = std::make_unique<eng::Engine>(eo);
    eng::app::InstallModules(*engine, o, /*windowed=*/false);
    input = engine->Get<eng::InputModule>();
    kontroller::sahi_phenka = false;
    eng::Log::ToStderr(false);
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~PlayFixture() override {
    eng::Log::StopCapture();
    engine.reset();
    kontroller::sahi_phenka = false;
    std::filesystem::remove_all(dataDir);
  }

  eng::World& world() { return engine->world(); }
  void Load(const std::string& yaml) { eng::LoadSceneText(world(), engine->content(), yaml, "fixture.yaml"); }
  void Open(const std::string& scene, const std::map<std::string, int>& keys = {}) {
    for (const auto& [k, v] : keys) eng::Settings::SetInt(k, v);
    engine->LoadSceneNow(scene);
  }
  eng::GameObject* Obj(const std::string& path) { return world().FindIncludingInactive(path); }
  bool Shown(const std::string& path) {
    eng::GameObject* go = Obj(path);
    EXPECT_NE(go, nullptr) << path;
    return go && go->activeInHierarchy();
  }
  // The drone controller that plays: the one on a shown model.
  kontroller* Live() { return eng::FindObjectOfType<kontroller>(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kDt);
  }
  void Run(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

  // The pad's left stick: x turns, y (up is negative, as pads report it) is thrust.
  void Stick(float turn, float thrust) {
    input->PadAxis(0, turn);
    input->PadAxis(1, -thrust);
  }
  void Tap(eng::KeyCode k) {
    input->KeyEvent(k, true);
    Step();
    input->KeyEvent(k, false);
    Step();
  }

  int Count(const std::string& line) const {
    const auto& c = eng::Log::captured();
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }

  std::filesystem::path dataDir;
  std::unique_ptr<eng::Engine> engine;
  eng::InputModule* input = nullptr;
};

// One drone model named `name` at the origin facing +z, alone but for what `extra` adds.
inline std::string DroneScene(const std::string& name, const std::string& extra = "", float power = 12) {
  return "objects:\n"
         "  - name: " + name + "\n"
         "    components:\n"
         "      - {type: Rigidbody, mass: 1, useGravity: false, drag: 2.5, angularDrag: 3, constraints: 84}\n"
         "      - {type: BoxCollider, size: [0.8, 0.3, 0.8]}\n"
         "      - {type: AudioSource, mute: true}\n"
         "      - {type: kontroller, power_taqat: " + std::to_string(power) + "}\n" + extra;
}
