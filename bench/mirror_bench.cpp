// The kitchen's wall mirror in the mission scene "GamePlayUpDateWorking": one
// camera pose looking at it, with its reflection on and with the mirror
// component disabled (the glass still drawn, plain), at 1280 x 800 in one
// hidden window. The difference is the reflection's extra scene pass.
//
// The program's own frame, as bench/render_bench.cpp measures it: every
// module a windowed run installs, Engine::Frame, Window::Present and a
// glFinish. Needs a display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1
// (docs/render.md has the command line).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/MirrorReflection.h"
#include "WindowedEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/settings/Settings.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr float kDt = 1.f / 60;
constexpr int kLevel = 2;  // the knife, carried to the shelf under the mirror
constexpr const char* kMirror = "/HouseEffects/KitchenMirror/MirrorGlass";

class MirrorView {
 public:
  static MirrorView* Get(std::string& error) {
    static MirrorView view;
    error = view.error_;
    return view.error_.empty() ? &view : nullptr;
  }

  // The reflection on or off; the rest of the picture the same. False when
  // the reflection should be drawing and is not (the mirror out of view).
  bool Reflect(bool on, int settle) {
    mirror_->SetEnabled(on);
    for (int i = 0; i < settle; ++i) Frame();
    eng::Camera* main = eng::Camera::main();
    return !on || (main && mirror_->ReflectionCameraFor(*main));
  }

  void Frame() { w_.Frame(kDt); }

 private:
  MirrorView() : w_("dh_mirror_bench", kWidth, kHeight), engine_(w_.engine), error_(w_.error) {
    if (!error_.empty()) return;
    eng::Settings::SetInt("LevelSelection", kLevel);
    engine_->LoadSceneNow("GamePlayUpDateWorking");
    for (int i = 0; i < 5; ++i) Frame();
    eng::World& w = engine_->world();
    eng::GameObject* glass = w.Find(kMirror);
    eng::GameObject* cam = w.Find("/Main Camera");
    if (!glass || !cam || !glass->GetComponent<MirrorReflection>()) {
      error_ = std::string("the mission scene has no ") + kMirror + " or no main camera";
      return;
    }
    mirror_ = eng::Ref<MirrorReflection>(glass->GetComponent<MirrorReflection>());
    // The camera held still across the kitchen, the mirror filling the middle of the view.
    for (auto& c : cam->components())
      if (!dynamic_cast<eng::Camera*>(c.get()) && !dynamic_cast<eng::Transform*>(c.get())) c->SetEnabled(false);
    cam->transform().SetPosition({-19, -6.5f, -1});
    cam->transform().LookAt(glass->transform().position() + eng::Vector3(0, -0.5f, 0));
  }

  bench::WindowedEngine w_;
  std::unique_ptr<eng::Engine>& engine_;
  std::string& error_;
  eng::Ref<MirrorReflection> mirror_;
};

// Blocks of frames with the reflection and without it, taking turns, so that
// a busy machine slows both sides alike; the first frames after each switch
// (the texture and the reflection camera made anew) are left out.
void BM_MirrorInViewAgainstDisabled_1280x800(benchmark::State& state) {
  std::string error;
  MirrorView* v = MirrorView::Get(error);
  if (!v) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kBlock = 12, kWarm = 2;
  double on = 0, off = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (bool reflect : {true, false}) {
      if (!v->Reflect(reflect, kWarm)) {
        state.SkipWithError("the main camera draws no reflection of the mirror");
        return;
      }
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kBlock; ++i) v->Frame();
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      (reflect ? on : off) += secs;
    }
    frames += kBlock;
  }
  if (frames == 0 || on <= 0 || off <= 0) return;
  state.counters["fps_mirror"] = static_cast<double>(frames) / on;
  state.counters["fps_disabled"] = static_cast<double>(frames) / off;
  // How much of the frame rate without the reflection the mirror keeps.
  state.counters["fps_vs_no_mirror"] = off / on;
}

double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Slowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

BENCHMARK(BM_MirrorInViewAgainstDisabled_1280x800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4)
    ->ComputeStatistics("min", Fastest)
    ->ComputeStatistics("max", Slowest);

}  // namespace
