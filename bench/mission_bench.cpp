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
//                          render phase and the end-of-frame work. Three
//                          states: state:1 the drone flying a fixed input
//                          timeline (the stick held by the pointer and swept
//                          round, the altitude slider held and swept, the
//                          pick ray sweeping the room below; every 12 s, one
//                          whole turn of both sweeps, the drone is put back
//                          where it started and its battery, health and
//                          countdown filled, so that it flies round the
//                          same room all the time), state:0 idle
//                          (no input, the bodies asleep), state:2 failed (the
//                          countdown run out, the fail panel up).
//   BM_MissionBulletStep   one stepSimulation of a plain Bullet world rebuilt
//                          from the scene's live box colliders and bodies, one
//                          Bullet object each, every AABB updated each step.
//   BM_MissionBulletTuned  the fair baseline: the same world tuned as the
//                          engine tunes its own (forceUpdateAllAabbs off,
//                          static colliders merged into one compound for
//                          solids and one for triggers, asleep, the same
//                          no-op profiler hooks), the drone's body given a
//                          velocity every step.
//                          Fair to the baseline too: its bodies are built
//                          as the engine builds them, with no motion state,
//                          no gyroscopic term, the rigid body's damping and
//                          factors (the engine's bodies carry none of the
//                          work those cost).
//   BM_MissionBulletQueries the fair baseline of a flying frame: the tuned
//                          world's step, its drone's body moved each step
//                          along the path the game's flying drone takes (one
//                          12 s turn of the timeline, recorded from the game
//                          first), so that it passes through what the game's
//                          drone passes through, and the same physics queries the
//                          game makes every frame through the engine, made
//                          through Bullet's own calls on the same world: the
//                          pick ray under the magnet (0.04 long, triggers
//                          counted) and the follow camera's line-of-sight
//                          sweep (a sphere of the component's radius from
//                          the drone back to the camera, triggers left out);
//                          and the pairs touching the drone read off the
//                          step's manifolds, as the game's trigger handlers
//                          need them every step (the flying drone passes
//                          through the furniture's triggers and stays in
//                          them), and the camera's ray taking every hit where
//                          its sweep stops too near; the drone's second script
//                          move of a frame (the altitude, after the pick ray)
//                          pushed into the world before the sweep, as the
//                          game's physics pushes it. Counted in the engine
//                          over the flying frames: one pick ray, one sweep,
//                          a fallback ray in some 9 % and a trigger pair in
//                          some 12 % of them; here about 8 % and 12 %.
//   BM_MissionPhysicsStep  the physics module's own step (sync, Bullet, write
//                          back, events), for reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BulletWorld.h"
#include "ProgramEngine.h"
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIModule.h"
#include "flight/CameraLineOfSight.h"
#include "flight/HoverFollowCam.h"
#include "flight/SliderUpDown.h"
#include "missions/RayCastingForDetect.h"
#include "missions/BettryScripts.h"
#include "missions/OnCollisionShow.h"
#include "missions/JustCheckCollision.h"
#include "missions/TimeDownTime.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kLevel = 1;
// One whole turn of the flying timeline: three of the stick, two of the slider.
constexpr int kCycle = 600;

// The program's engine on a settings file of its own, removed afterwards.
struct MissionRun : bench::ProgramEngine {
  MissionRun() : ProgramEngine("dh_mission_bench", kDt) {
    eng::Settings::SetInt("LevelSelection", kLevel);
    engine->LoadSceneNow("GamePlayUpDateWorking");
    // Past the set-up frame, so the hidden levels are out of the world.
    for (int i = 0; i < 10; ++i) engine->Frame(kDt);
  }
};

// A player who never runs out: battery, both healths and the countdown full.
void Refill() {
  BettryScripts::BettryAmount = BettryScripts::kFull;
  OnCollisionShow::HealthAmount = OnCollisionShow::kFullAmount;
  JustCheckCollision::HealthCount = JustCheckCollision::kFullHealth;
  TimeDownTime::m_leftTime = 120;
}

// The fixed input timeline of a player flying: the pointer holds the
// on-screen stick and sweeps it round once every 4 s, the altitude slider is
// held (its press handler has run) and swept up and down once every 6 s.
// Every turn of the timeline the drone is put back where it started and
// everything is refilled: left alone it drifts out of the house, or its
// health runs out on the furniture and the mission fails with the stick gone.
struct Flying {
  eng::InputModule* input = nullptr;
  eng::Joystick* stick = nullptr;
  eng::Slider* slider = nullptr;
  eng::Transform* drone = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::Vector3 start{0};
  eng::Quaternion startTurn{1, 0, 0, 0};
  eng::Vector2 centre{0, 0};
  float reach = 0;
  int frame = 0;

  explicit Flying(eng::Engine& e) : input(e.Get<eng::InputModule>()) {
    if (eng::UIModule* ui = e.Get<eng::UIModule>()) ui->Refresh();
    for (eng::Joystick* j : e.world().FindObjectsOfType<eng::Joystick>()) stick = j;
    for (SliderUpDown* s : e.world().FindObjectsOfType<SliderUpDown>()) {
      slider = s->Controller.get();
      s->mouseDn();
    }
    if (eng::GameObject* d = eng::FindWithTag("Player")) {
      drone = &d->transform();
      body = d->GetComponent<eng::Rigidbody>();
    }
    if (!input || !stick || !slider || !drone || !body)
      throw std::runtime_error("the mission scene has no stick, altitude slider or drone");
    start = drone->position();
    startTurn = drone->rotation();
    const eng::Rect r = stick->screenRect();
    centre = r.center();
    reach = 0.4f * std::min(r.width, r.height);
    Pointer(centre);
    input->MouseButton(0, true);
  }
  void Pointer(eng::Vector2 p) { input->MouseMove(p.x, static_cast<float>(eng::Screen::height()) - p.y); }
  void Next() {
    if (frame % kCycle == 0) {
      drone->SetPosition(start);
      drone->SetRotation(startTurn);
      body->velocity = eng::Vector3(0);
      Refill();
    }
    const float t = static_cast<float>(frame++ % kCycle) * kDt;
    Pointer(centre + reach * eng::Vector2(std::cos(t * 1.5708f), std::sin(t * 1.5708f)));
    slider->value = slider->minValue + (slider->maxValue - slider->minValue) * (0.5f + 0.4f * std::sin(t * 1.0472f));
  }
};

enum State { kIdle = 0, kFlying = 1, kFailed = 2 };

void BM_MissionFrame(benchmark::State& state) {
  MissionRun run;
  const auto which = static_cast<State>(state.range(0));
  std::unique_ptr<Flying> flying;
  if (which == kFlying) flying = std::make_unique<Flying>(*run.engine);
  if (which == kFailed) {
    TimeDownTime::m_leftTime = 0;
    for (int i = 0; i < 10; ++i) run.engine->Frame(kDt);
  }
  int n = 0;
  for (auto _ : state) {
    if (flying) flying->Next();
    run.engine->Frame(kDt);
    // Idle, the battery, the health and the countdown never run out either.
    if (which == kIdle && ++n == kCycle) {
      n = 0;
      Refill();
    }
  }
  state.counters["objects"] = static_cast<double>(run.engine->world().objectCount());
  if (auto* ui = run.engine->Get<eng::UIModule>()) {
    state.counters["retained"] = static_cast<double>(ui->retainedItems().size());
    state.counters["immediate"] = static_cast<double>(ui->immediateItems().size());
  }
}
BENCHMARK(BM_MissionFrame)->ArgName("state")->Arg(kFlying)->Arg(kIdle)->Arg(kFailed);

void BM_MissionBulletStep(benchmark::State& state) {
  MissionRun run;
  bench::BulletWorld bullet(*run.engine, false, kDt);
  for (auto _ : state) bullet.world.stepSimulation(kDt, 0, kDt);
  state.counters["bodies"] = static_cast<double>(bullet.bodies.size());
}
BENCHMARK(BM_MissionBulletStep);

void BM_MissionBulletTuned(benchmark::State& state) {
  MissionRun run;
  bench::BulletWorld bullet(*run.engine, true, kDt);
  bench::FlyAndStep(state, bullet, kDt);
}
BENCHMARK(BM_MissionBulletTuned);

void BM_MissionBulletQueries(benchmark::State& state) {
  MissionRun run;
  bench::BulletWorld bullet(*run.engine, true, kDt);
  auto& w = run.engine->world();
  for (RayCastingForDetect* pick : w.FindObjectsOfType<RayCastingForDetect>())
    if (eng::GameObject* magnet = pick->raycastObject.get())
      for (const eng::Transform* drone = &magnet->transform(); drone; drone = drone->parent())
        if (bullet.AddQuery(*drone, magnet->transform().position(), magnet->transform().TransformDirection(eng::vec3::back),
                            RayCastingForDetect::kPickRayLength, 0, true))
          break;
  for (CameraLineOfSight* sight : w.FindObjectsOfType<CameraLineOfSight>())
    if (const auto* follow = sight->GetComponent<HoverFollowCam>())
      if (const eng::Transform* drone = follow->player.get()) {
        const eng::Vector3 back = sight->transform().position() - drone->position();
        bullet.AddQuery(*drone, drone->position(), back, glm::length(back), sight->radius, false, false,
                        CameraLineOfSight::kMinDistance);
      }
  if (bullet.queries.size() != 2 || bullet.moving.size() != 1) {
    state.SkipWithError("the mission scene has no pick ray or camera sweep from the drone");
    return;
  }
  // The game's drone flown through one turn of the timeline after a first,
  // its pose after each frame recorded for the baseline's body.
  Flying flying(*run.engine);
  for (int i = 0; i < 2 * kCycle; ++i) {
    flying.Next();
    run.engine->Frame(kDt);
    if (i >= kCycle) bullet.path.push_back(bench::Pose(*flying.drone));
  }
  // The game's scripts move the drone between the step and the pick ray
  // (the stick), and again after the ray in most frames (the altitude):
  // counted in the engine over the flying frames, 1.0 and 0.83 moves of the
  // drone brought into its world, before the ray and before the sweep. The
  // ray must see the first pose and the next step the second, so any physics
  // under the game pushes two poses a frame: the baseline's drone takes the
  // path's pose before the step, and a second move is pushed into the world
  // after the ray (before the sweep, query 1, where the game pushes it).
  bullet.scriptMovesBefore = {1};
  bench::FlyAndStep(state, bullet, kDt, true, true);
}
BENCHMARK(BM_MissionBulletQueries);

// The physics module's own step of the scene (Bullet, the transform sync and
// the contact events), for reference.
void BM_MissionPhysicsStep(benchmark::State& state) {
  MissionRun run;
  auto* physics = run.engine->Get<eng::PhysicsModule>();
  for (auto _ : state) physics->OnFixedStep(kDt);
}
BENCHMARK(BM_MissionPhysicsStep);

}  // namespace
