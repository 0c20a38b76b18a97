/*
 * Gives each test its own engine, built in the constructor before the test loads a scene from text
 * and advances it by hand. Load, Obj and Comp set up and reach objects by path, while Frame and
 * Run move time on.
 */
#pragma once
// An engine with physics and the interface, a fixed step of 0.02 s, and
// small scenes written in the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UIModule.h"

class AirFixture : public ::testing::Test {
 protected:
  AirFixture() {
    eng::EngineOptions o;
    o.seed = 1;
    o.fixedDeltaTime = kDt;
    engine = std::make_unique<eng::Engine>(o);
    physics = eng::InstallPhysics(*engine);
    ui = eng::InstallUI(*engine);
    eng::Log::ToStderr(false);
    // Capture starts for each test with an empty log; the destructor ends it.
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~AirFixture() override { eng::Log::StopCapture(); }

  eng::World& world() { return engine->world(); }
  void Load(const std::string& yaml) { eng::LoadSceneText(world(), engine->content(), yaml, "fixture.yaml"); }
  eng::GameObject* Obj(const std::string& path) { return world().FindIncludingInactive(path); }
  template <class T>
  T& Comp(const std::string& path) {
    eng::GameObject* go = Obj(path);
    // Throwing stops the test with the path named, where a null reference could not be returned.
    if (!go || !go->GetComponent<T>()) throw std::runtime_error("no such component on " + path);
    return *go->GetComponent<T>();
  }
  void Frame(float dt = kDt) { engine->Frame(dt); }
  void Run(float seconds, float dt = kDt) {
    // Adding 0.5 rounds to the nearest whole frame, so 0.2 s at 0.02 s gives 10 frames even if the
    // division lands just below.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) engine->Frame(dt);
  }

  static constexpr float kDt = 0.02f;
  std::unique_ptr<eng::Engine> engine;
  eng::PhysicsModule* physics = nullptr;
  eng::UIModule* ui = nullptr;
};
