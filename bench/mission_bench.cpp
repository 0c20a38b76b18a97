// One headless frame of the mission scene against one step of the same
// physics world in Bullet alone, in one run.
//
//   BM_MissionFrame        Engine::Frame with every module the program
//                          installs (settings on a real file, input, physics,
//                          the desktop host, the interface, audio without a
//                          device, the headless renderer): the clock, input,
//                          every component's FixedUpdate, Update, LateUpdate
//                          and OnGUI, one physics step with its sync and
//                          events, delayed calls, routines, the interface's
//                          layout and pointer handling, host messages, the
//                          render phase and the end-of-frame work.
//   BM_MissionBulletStep   one stepSimulation of a plain Bullet world rebuilt
//                          from the scene's live box colliders and bodies
//                          (nothing else: no sync, no events).
//   BM_MissionPhysicsStep  the physics module's own step (sync, Bullet, write
//                          back, events), for reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BulletWorld.h"
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UIModule.h"
#include "missions/BettryScripts.h"
#include "missions/TimeDownTime.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kLevel = 1;

// The program's engine on a settings file of its own, removed afterwards.
struct MissionRun {
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("dh_mission_bench_" + std::to_string(::getpid()));
  std::unique_ptr<eng::Engine> engine;

  MissionRun() {
    std::filesystem::remove_all(dataDir);
    eng::EngineOptions o;
    o.seed = 1;
    o.fixedDeltaTime = kDt;
    o.headless = true;
    engine = std::make_unique<eng::Engine>(o);
    eng::Screen::SetSize(1280, 800);
    eng::app::Options ao;
    ao.headless = true;
    ao.dataDir = dataDir.string();
    eng::app::InstallModules(*engine, ao, /*windowed=*/false);
    eng::Log::ToStderr(false);
    eng::Settings::SetInt("LevelSelection", kLevel);
    engine->LoadSceneNow("GamePlayUpDateWorking");
    // Past the set-up frame, so the hidden levels are out of the world.
    for (int i = 0; i < 10; ++i) engine->Frame(kDt);
  }
  ~MissionRun() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
};

void BM_MissionFrame(benchmark::State& state) {
  MissionRun run;
  const bool playing = state.range(0) != 0;
  int n = 0;
  for (auto _ : state) {
    run.engine->Frame(kDt);
    // A player flying: the battery (100 s) and the countdown never run out.
    if (playing && ++n == 1000) {
      n = 0;
      BettryScripts::BettryAmount = BettryScripts::kFull;
      TimeDownTime::m_leftTime = 120;
    }
  }
  state.counters["objects"] = static_cast<double>(run.engine->world().objectCount());
  if (auto* ui = run.engine->Get<eng::UIModule>()) {
    state.counters["retained"] = static_cast<double>(ui->retainedItems().size());
    state.counters["immediate"] = static_cast<double>(ui->immediateItems().size());
  }
}
BENCHMARK(BM_MissionFrame)->ArgName("playing")->Arg(1)->Arg(0);

void BM_MissionBulletStep(benchmark::State& state) {
  MissionRun run;
  bench::BulletWorld bullet(*run.engine);
  for (auto _ : state) bullet.world.stepSimulation(kDt, 0, kDt);
  state.counters["bodies"] = static_cast<double>(bullet.bodies.size());
}
BENCHMARK(BM_MissionBulletStep);

// The physics module's own step of the scene (Bullet, the transform sync and
// the contact events), for reference.
void BM_MissionPhysicsStep(benchmark::State& state) {
  MissionRun run;
  auto* physics = run.engine->Get<eng::PhysicsModule>();
  for (auto _ : state) physics->OnFixedStep(kDt);
}
BENCHMARK(BM_MissionPhysicsStep);

}  // namespace
