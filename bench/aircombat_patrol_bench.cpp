// One frame of N enemy pilots patrolling one battle area (N = 10, 100,
// 1000): each pilot's patrol scan visits every object tagged as its target
// every frame (a lock roll, a firing check, a throttle-up beyond range), in
// a scene of a few hundred pieces of scenery. The targets here are the other
// pilots (each side hunts the other), so the visits themselves grow with the
// square of N; each pilot's lookup of the tagged objects reads the engine's
// index by tag, not a walk over the scene. The pilots never lock (the lock delay
// outlasts the run) and are spaced beyond firing range, so every frame does
// the same work.
#include <benchmark/benchmark.h>

#include <string>

#include "aircombat/AIController.h"
#include "aircombat/BattleCenter.h"
#include "aircombat/FlightSystem.h"
#include "aircombat/WeaponController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kScenery = 400;

struct Patrol {
  eng::Engine engine{Options()};
  eng::PhysicsModule* physics = eng::InstallPhysics(engine);
  static eng::EngineOptions Options() {
    eng::EngineOptions o;
    o.seed = 1;
    o.fixedDeltaTime = kDt;
    return o;
  }
  explicit Patrol(int n) {
    auto& w = engine.world();
    for (int i = 0; i < kScenery; ++i) {
      eng::GameObject* rock = w.CreateObject("Rock");
      rock->SetTag("Scene");
      rock->transform().SetPosition({float(i % 20) * 200.f - 2000.f, 0, float(i / 20) * 200.f - 2000.f});
      rock->AddComponent<eng::BoxCollider>();
    }
    eng::GameObject* centre = w.CreateObject("BattleCenter");
    centre->transform().SetPosition({0, 500, 0});
    centre->AddComponent<BattleCenter>();
    for (int i = 0; i < n; ++i) {
      eng::GameObject* plane = w.CreateObject("Pilot");
      const bool red = i % 2 == 0;
      plane->SetTag(red ? "Red" : "Blue");
      // A grid 400 units apart: no pilot is in another's firing range.
      plane->transform().SetPosition({float(i % 32) * 400.f, 500.f + float(i % 3) * 50.f, float(i / 32) * 400.f});
      auto* body = plane->AddComponent<eng::Rigidbody>();
      body->useGravity = false, body->freezeRotation = true;
      plane->AddComponent<eng::BoxCollider>()->size = eng::Vector3{2.2f, 1.6f, 8.2f};
      plane->AddComponent<FlightSystem>();
      plane->AddComponent<WeaponController>();
      auto* ai = plane->AddComponent<AIController>();
      ai->TargetTag = {red ? "Blue" : "Red"};
      ai->TimeToLock = 1e9f;
      ai->FlyDistance = 1e9f;
    }
    for (int f = 0; f < 10; ++f) engine.Frame(kDt);
  }
};

void BM_PatrolFrame(benchmark::State& state) {
  Patrol p(int(state.range(0)));
  for (auto _ : state) p.engine.Frame(kDt);
  state.counters["pilots"] = double(state.range(0));
  state.counters["visits"] = double(state.range(0)) * double(state.range(0)) / 2;
}
BENCHMARK(BM_PatrolFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
