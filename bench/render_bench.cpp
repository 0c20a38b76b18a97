// Frames of a room of ~200 lit primitives drawn off-screen at 1280 x 800
// against the same window drawing an empty scene. Needs a display (run under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software rasteriser).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
double g_emptyFrameSeconds = 0;  // set by the empty-scene run

eng::Window* SharedWindow(std::string& error) {
  static std::unique_ptr<eng::Window> window;
  static std::string openError;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!std::getenv("DISPLAY")) {
      openError = "no DISPLAY: run under xvfb-run to measure rendering";
    } else {
      eng::WindowOptions o;
      o.width = kWidth;
      o.height = kHeight;
      o.hidden = true;
      window = eng::Window::Open(o, &openError);
    }
  }
  error = openError;
  return window.get();
}

struct Scene {
  std::unique_ptr<eng::Engine> engine;
  eng::RenderModule* render = nullptr;
};

bool MakeScene(benchmark::State& state, Scene& s, int shapes) {
  std::string error;
  if (!SharedWindow(error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  s.engine = std::make_unique<eng::Engine>(eng::EngineOptions{{}, 0.02f, 0.3333333f, 1, true});
  eng::Screen::SetSize(kWidth, kHeight);
  s.render = eng::InstallRender(*s.engine);
  if (!s.render->AttachContext()) {
    state.SkipWithError("the renderer cannot run on this GL context");
    return false;
  }
  eng::World& w = s.engine->world();
  eng::GameObject* cam = w.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 6, -18});
  cam->transform().SetEulerAngles({18, 0, 0});
  cam->AddComponent<eng::Camera>();
  w.CreateObject("Sun")->AddComponent<eng::Light>()->transform().SetEulerAngles({50, -30, 0});
  for (int i = 0; i < 4; ++i) {
    auto* lamp = w.CreateObject("Lamp")->AddComponent<eng::Light>();
    lamp->type = eng::LightType::Point;
    lamp->range = 8;
    lamp->color = eng::Color(1, 0.8f, 0.6f, 1);
    lamp->transform().SetPosition({-9.f + 6.f * i, 3, 2});
  }
  // A grid of mixed shapes filling the view.
  for (int i = 0; i < shapes; ++i) {
    eng::GameObject* go = w.CreateObject("Shape");
    go->transform().SetPosition({-14.f + 1.5f * static_cast<float>(i % 20), 0.5f * static_cast<float>(i % 3),
                                 -4.f + 1.6f * static_cast<float>(i / 20)});
    go->transform().SetEulerAngles({0, 17.f * static_cast<float>(i), 0});
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = static_cast<eng::PrimitiveType>(i % 5);  // Cube .. Plane
    if (r->mesh == eng::PrimitiveType::Plane) go->transform().SetLocalScale({0.1f, 1, 0.1f});
    r->color = eng::Color(0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.9f - 0.1f * static_cast<float>(i % 5), 1);
  }
  s.engine->Frame(1.f / 60);  // uploads and starts everything
  s.render->Finish();
  return true;
}

void RunFrames(benchmark::State& state, Scene& s) {
  for (auto _ : state) {
    s.engine->Frame(1.f / 60);
    s.render->Finish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderEmptyScene_1280x800(benchmark::State& state) {
  Scene s;
  if (!MakeScene(state, s, 0)) return;
  auto start = std::chrono::steady_clock::now();
  RunFrames(state, s);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (state.iterations() > 0) g_emptyFrameSeconds = secs / static_cast<double>(state.iterations());
  s.render->DetachContext();
}

void BM_RenderScene200Primitives_1280x800(benchmark::State& state) {
  Scene s;
  if (!MakeScene(state, s, 200)) return;
  auto start = std::chrono::steady_clock::now();
  RunFrames(state, s);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // How much of the empty window's frame rate the full scene keeps.
  if (g_emptyFrameSeconds > 0 && state.iterations() > 0)
    state.counters["fps_vs_empty"] = g_emptyFrameSeconds / (secs / static_cast<double>(state.iterations()));
  s.render->DetachContext();
}

BENCHMARK(BM_RenderEmptyScene_1280x800)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderScene200Primitives_1280x800)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
