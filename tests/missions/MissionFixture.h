/*
 * Gives each test a new engine, into which it loads a scene from text, runs frames by hand and
 * reads back objects and log lines. The score and the pick state are static and outlive the
 * engine, so they are reset both before and after a test. Stored settings are cleared before it,
 * so a test writes its level before running frames.
 */
#pragma once
// An engine with the modules the mission components use, the mission's
// class-wide values reset, and the development log captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UIModule.h"
#include "missions/RayCastingForDetect.h"
#include "missions/_RectScript.h"

class MissionFixture : public ::testing::Test {
 protected:
  MissionFixture() {
    eng::EngineOptions o;
    o.seed = 1;
    engine = std::make_unique<eng::Engine>(o);
    eng::InstallSettings(*engine, "");
    eng::Settings::DeleteAll();
    physics = eng::InstallPhysics(*engine);
    ui = eng::InstallUI(*engine);
    _RectScript::score = 0;
    RayCastingForDetect::Flage = false;
    RayCastingForDetect::ObjectPicked.clear();
    eng::Log::ToStderr(false);
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~MissionFixture() override {
    eng::Log::StopCapture();
    _RectScript::score = 0;
    RayCastingForDetect::Flage = false;
    RayCastingForDetect::ObjectPicked.clear();
  }

  eng::World& world() { return engine->world(); }
  void Load(const std::string& yaml) { eng::LoadSceneText(world(), engine->content(), yaml, "fixture.yaml"); }
  eng::GameObject* Obj(const std::string& path) { return world().FindIncludingInactive(path); }
  // An object under a hidden parent counts as not shown. A missing one fails the test and gives
  // false, without being dereferenced.
  bool Shown(const std::string& path) {
    eng::GameObject* go = Obj(path);
    EXPECT_NE(go, nullptr) << path;
    return go && go->activeInHierarchy();
  }
  // Runs frames of 0.02 s until `seconds` of game time have passed.
  void Run(float seconds) {
    // The added half rounds to the nearest frame: 2.1 s gives 105 frames even if the division
    // lands just below 105.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine->Frame(kDt);
  }
  // Compares whole lines, so "4" does not count "14".
  int Count(const std::string& line) const {
    const auto& c = eng::Log::captured();
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
  bool Logged(const std::string& line) const { return Count(line) > 0; }

  static constexpr float kDt = 0.02f;
  std::unique_ptr<eng::Engine> engine;
  eng::PhysicsModule* physics = nullptr;
  eng::UIModule* ui = nullptr;
};
