// Frames of the mission scene "GamePlayUpDateWorking" against the same window
// drawing an empty scene (a camera only), at 1280 x 800, in one run.
//
// Both sides are the program's own frame: the engine with every module it
// installs (eng::app::InstallModules, windowed), the renderer and the
// interface pass attached to one hidden window, and per frame Engine::Frame
// (game logic, scene render, interface), Window::Present (copy to the window
// and swap) and a glFinish so the time is the GPU's too.
//
// Needs a display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's
// software rasteriser (docs/render.md has the command line). DH_AA=N (samples
// a pixel, default 1), DH_SMOOTH=0|1 (the edge pass, default on) and
// DH_SHADOW=N (shadow map side, 0 none, default 1024) measure the renderer
// with other quality settings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WindowedEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/settings/Settings.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
constexpr float kDt = 1.f / 60;
constexpr int kLevel = 1;
constexpr const char* kMission = "GamePlayUpDateWorking";

double g_emptyFrameSeconds = 0;  // the latest empty-scene run

// One engine and one window for both sides, so that they differ only in the
// scene drawn.
class Game {
 public:
  static Game* Get(std::string& error) {
    static Game game;
    error = game.error_;
    return game.error_.empty() ? &game : nullptr;
  }

  // A camera and nothing else.
  void ShowEmpty() {
    if (showing_ == Showing::Empty) return;
    eng::World& w = engine_->world();
    for (eng::GameObject* go : w.roots()) w.DestroyImmediate(go);
    eng::GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    Settle();
    showing_ = Showing::Empty;
  }

  void ShowMission() {
    if (showing_ == Showing::Mission) return;
    eng::Settings::SetInt("LevelSelection", kLevel);
    engine_->LoadSceneNow(kMission);
    // Past the set-up frames: the other levels are hidden, the interface laid out.
    Settle();
    showing_ = Showing::Mission;
  }

  void Frame() { w_.Frame(kDt); }

  std::size_t objects() const { return engine_->world().objectCount(); }

 private:
  enum class Showing { Nothing, Empty, Mission };

  Game() : w_("dh_render_bench", kWidth, kHeight), engine_(w_.engine), error_(w_.error) {
    if (!error_.empty()) return;
    // Quality settings to compare, when asked for (see the top of the file).
    if (const char* v = std::getenv("DH_AA")) eng::QualitySettings::SetAntiAliasing(std::atoi(v));
    if (const char* v = std::getenv("DH_SMOOTH")) eng::QualitySettings::SetEdgeSmoothing(std::atoi(v) != 0);
    if (const char* v = std::getenv("DH_SHADOW")) eng::QualitySettings::SetShadowResolution(std::atoi(v));
    if (eng::Screen::width() != kWidth || eng::Screen::height() != kHeight)
      error_ = "the window's drawable is not " + std::to_string(kWidth) + " x " + std::to_string(kHeight);
  }

  void Settle() {
    for (int i = 0; i < 10; ++i) Frame();
  }

  bench::WindowedEngine w_;
  std::unique_ptr<eng::Engine>& engine_;
  std::string& error_;
  Showing showing_ = Showing::Nothing;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double RunFrames(benchmark::State& state, Game& g) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) g.Frame();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Every thread's processor time a frame, the rasteriser's too: steadier
  // than the wall clock when other work shares the machine.
  if (state.iterations() > 0)
    state.counters["cpu_ms_all_threads"] = (ProcessCpuSeconds() - cpu0) * 1e3 / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(g.objects());
  return state.iterations() > 0 ? secs / static_cast<double>(state.iterations()) : 0;
}

void BM_RenderEmptyScene_1280x800(benchmark::State& state) {
  std::string error;
  Game* g = Game::Get(error);
  if (!g) {
    state.SkipWithError(error.c_str());
    return;
  }
  g->ShowEmpty();
  g_emptyFrameSeconds = RunFrames(state, *g);
}

void BM_RenderMissionScene_1280x800(benchmark::State& state) {
  std::string error;
  Game* g = Game::Get(error);
  if (!g) {
    state.SkipWithError(error.c_str());
    return;
  }
  g->ShowMission();
  const double frame = RunFrames(state, *g);
  // How much of the empty window's frame rate the mission keeps.
  if (g_emptyFrameSeconds > 0 && frame > 0) state.counters["fps_vs_empty"] = g_emptyFrameSeconds / frame;
}

// The fastest repetition too: on a shared machine it is the least disturbed one.
double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_RenderEmptyScene_1280x800)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);
BENCHMARK(BM_RenderMissionScene_1280x800)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Fastest);

}  // namespace
