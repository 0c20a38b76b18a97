#pragma once
// An engine with every module installed as the program installs them (data
// in a fresh folder of this test process), the mission's held-object value
// cleared, frames of 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/TempDir.h"
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "missions/RayCastingForDetect.h"

class GuideFixture : public ::testing::Test {
 protected:
  GuideFixture() {
    eng::EngineOptions eo;
    eo.seed = 1;
    eo.fixedDeltaTime = kDt;
    engine = std::make_unique<eng::Engine>(eo);
    eng::app::Options o;
    o.dataDir = data_.path.string();
    eng::app::InstallModules(*engine, o, /*windowed=*/false);
    eng::Settings::DeleteAll();
    RayCastingForDetect::ObjectPicked.clear();
    RayCastingForDetect::Flage = false;
    eng::Log::ToStderr(false);
  }
  ~GuideFixture() override {
    RayCastingForDetect::ObjectPicked.clear();
    RayCastingForDetect::Flage = false;
  }

  eng::World& world() { return engine->world(); }
  void Load(const std::string& yaml) { eng::LoadSceneText(world(), engine->content(), yaml, "fixture.yaml"); }
  eng::GameObject* Obj(const std::string& path) {
    eng::GameObject* go = world().FindIncludingInactive(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  bool Shown(const std::string& path) {
    eng::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }
  void Frame(float dt = kDt) { engine->Frame(dt); }
  // Frames of kDt until `seconds` of real time have passed.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) engine->Frame(kDt);
  }
  float scale() const { return engine->clock().timeScale; }

  static constexpr float kDt = 0.02f;
  TempDir data_{"dh-guide"};  // declared first, so it outlives the engine and its settings file
  std::unique_ptr<eng::Engine> engine;
};
