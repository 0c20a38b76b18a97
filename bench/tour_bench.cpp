// One headless frame of the room-tour game scene against one step of the same
// physics world in Bullet alone, in one run.
//
//   BM_TourFrame        Engine::Frame of "GamePlay01" with every module the
//                       program installs, the drone flying (thrust and a turn
//                       held on the pad) or hovering: the drone controller's
//                       probes, clock and propellers, the lift, the chase
//                       camera, the receivers' triggers, one physics step with
//                       its sync and events, the interface and the render phase.
//   BM_TourBulletStep   one stepSimulation of a plain Bullet world rebuilt from
//                       the scene's live box colliders and bodies.
//   BM_TourBulletTuned  the same world tuned as the engine tunes its own (the
//                       fair baseline), the drone's body pushed every step.
//   BM_TourBulletQueries the fair baseline of a frame: that step and the same
//                       physics queries the game makes every frame through
//                       the engine, made through Bullet's own calls on the
//                       same world: the drone's forward and downward probes,
//                       and the chase camera's sphere sweep (its wall margin)
//                       from the drone to the camera and its six rays of that
//                       length along the axes from the camera, none of the
//                       camera's queries meeting the drone's own body. (Left
//                       out: the camera's one or two further rays in the few
//                       frames it starts against a wall or steps off one.)
//                       As in the game, the drone is moved by script before
//                       the probes (the hover bob) and before the camera's
//                       queries (the tilt), and each new pose is pushed into
//                       the world before the next query; after each step the
//                       pairs touching the drone are read, as the magnet's
//                       and the receivers' trigger handlers need them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BulletWorld.h"
#include "ProgramEngine.h"
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/settings/Settings.h"
#include "roomtour/TourChaseCam.h"
#include "roomtour/kontroller.h"

namespace {

constexpr float kDt = 0.02f;

struct TourRun : bench::ProgramEngine {
  TourRun() : ProgramEngine("dh_tour_bench", kDt) {
    engine->LoadSceneNow("GamePlay01");
    // Past the first mission's intro: playing.
    for (int i = 0; i < 100; ++i) engine->Frame(kDt);
  }
};

void BM_TourFrame(benchmark::State& state) {
  TourRun run;
  const bool flying = state.range(0) != 0;
  auto* in = run.engine->Get<eng::InputModule>();
  kontroller* k = eng::FindObjectOfType<kontroller>();
  const eng::Vector3 start = k ? k->transform().position() : eng::Vector3{};
  int n = 0;
  for (auto _ : state) {
    if (flying) {
      // Round in a slow circle: a turn held with thrust, let go now and then
      // so that the turn's torque comes back.
      const bool turning = n % 60 < 40;
      in->PadAxis(0, turning ? 0.5f : 0.f);
      in->PadAxis(1, -0.6f);
    }
    run.engine->Frame(kDt);
    // The clock never runs out, and the drone stays in the lounge.
    if (++n == 1000) {
      n = 0;
      if (k) {
        k->taem[static_cast<std::size_t>(k->desi_lvl)] = 120;
        k->transform().SetPosition(start);
      }
    }
  }
  state.counters["objects"] = static_cast<double>(run.engine->world().objectCount());
}
BENCHMARK(BM_TourFrame)->ArgName("flying")->Arg(1)->Arg(0);

void BM_TourBulletStep(benchmark::State& state) {
  TourRun run;
  bench::BulletWorld bullet(*run.engine, false, kDt);
  for (auto _ : state) bullet.world.stepSimulation(kDt, 0, kDt);
  state.counters["bodies"] = static_cast<double>(bullet.bodies.size());
}
BENCHMARK(BM_TourBulletStep);

// The fair baseline: the same world tuned as the engine tunes its own, the
// drone's body pushed every step as the flying drone is.
void BM_TourBulletTuned(benchmark::State& state) {
  TourRun run;
  bench::BulletWorld bullet(*run.engine, true, kDt);
  bench::FlyAndStep(state, bullet, kDt);
}
BENCHMARK(BM_TourBulletTuned);

void BM_TourBulletQueries(benchmark::State& state) {
  TourRun run;
  bench::BulletWorld bullet(*run.engine, true, kDt);
  kontroller* k = eng::FindObjectOfType<kontroller>();
  const kontroller::Model* m = k ? k->model() : nullptr;
  if (m) {
    const eng::Transform& d = k->transform();
    bullet.AddQuery(d, d.TransformPoint({0, 0, m->forward}), d.forward(), m->length, 0, true);
    bullet.AddQuery(d, d.TransformPoint({0, -m->down, 0}), -d.up(), kontroller::kDownLength, 0, true);
    for (TourChaseCam* cam : run.engine->world().FindObjectsOfType<TourChaseCam>())
      if (cam->drone.get() == &d) {
        // The camera's sweep out from the drone, then its six short rays
        // along the axes from where the camera ends up.
        const eng::Transform* lens = cam->view.get();
        const eng::Vector3 place = (lens ? lens : &cam->transform())->position();
        const eng::Vector3 span = place - d.position();
        bullet.AddQuery(d, d.position(), span, glm::length(span), cam->wallMargin, false, true);
        for (eng::Vector3 axis : {eng::Vector3{1, 0, 0}, eng::Vector3{-1, 0, 0}, eng::Vector3{0, 1, 0},
                                  eng::Vector3{0, -1, 0}, eng::Vector3{0, 0, 1}, eng::Vector3{0, 0, -1}})
          bullet.AddQuery(d, place, axis, cam->wallMargin, 0, false, true);
      }
  }
  if (bullet.queries.size() != 9) {
    state.SkipWithError("the tour scene has no flying drone with its probes and chase camera");
    return;
  }
  // Query 0 is the first probe, query 2 the camera's sweep.
  bullet.scriptMovesBefore = {0, 2};
  bench::FlyAndStep(state, bullet, kDt, true, true);
}
BENCHMARK(BM_TourBulletQueries);

}  // namespace
