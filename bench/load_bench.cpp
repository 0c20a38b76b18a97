// Loading and starting.
//
//   BM_SceneLoad / BM_SceneYamlParse  a scene loaded again into a program that
//       has loaded it before (read, parse, objects and components made, fields
//       set, references wired, Awake and OnEnable run), against yaml-cpp's
//       YAML::LoadFile of the scene file alone. Fair because reloading a scene
//       (a level restarted, Engine::ReloadScene) does exactly this: the world
//       keeps its prefab templates and the content cache its materials,
//       pictures and sounds, so the scene file is the only file such a load
//       reads, and the only one parsed here. The scene is emptied between
//       loads, outside the timing.
//   BM_SceneFirstLoad / BM_SceneFirstYamlParse  the same scene as the first
//       load of a fresh program (nothing cached: every prefab, material and
//       drawn picture read and parsed, sounds read, PNG pictures read and their
//       headers checked; their pixels wait for a first draw, which a headless
//       load never makes), against YAML::LoadFile of every YAML file that load
//       reads, once each: the scene and each YAML content file the loader looked
//       up, listed from a traced first load (Content::onPathOf) before the
//       timing. The PNG and sound reads have no counterpart in the baseline.
//       The engine is made and destroyed outside the timing.
//   BM_StartToFirstFrame / BM_StartHelp  the game's program started headless
//       and stopped after its first frame (--headless --frames 1), against
//       the same program printing its --help, both from a fresh process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path ScenePath(const char* name) { return fs::path(DH_SOURCE_DIR) / "content" / "scenes" / (std::string(name) + ".yaml"); }

fs::path TempDir(const char* what) {
  fs::path d = fs::temp_directory_path() / (std::string("dh_load_bench_") + what + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  return d;
}

// A headless engine with the game's modules, as the program makes it.
struct LoadEngine {
  explicit LoadEngine(const fs::path& data) {
    eng::EngineOptions o;
    o.seed = 1;
    o.headless = true;
    engine = std::make_unique<eng::Engine>(o);
    eng::Screen::SetSize(1280, 800);
    eng::app::Options ao;
    ao.headless = true;
    ao.dataDir = data.string();
    eng::app::InstallModules(*engine, ao, /*windowed=*/false);
    eng::Log::ToStderr(false);
  }
  std::unique_ptr<eng::Engine> engine;
};

void BM_SceneLoad(benchmark::State& state, const char* scene) {
  const fs::path data = TempDir("data");
  {
    LoadEngine e(data);
    eng::Engine& engine = *e.engine;
    const fs::path file = ScenePath(scene);
    // The load before the timing fills the caches a running game has.
    eng::LoadSceneFile(engine.world(), engine.content(), file);
    engine.world().UnloadScene();
    std::size_t objects = 0;
    for (auto _ : state) {
      eng::LoadSceneFile(engine.world(), engine.content(), file);
      state.PauseTiming();
      objects = engine.world().objectCount();
      engine.world().UnloadScene();
      state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
  }
  fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_SceneLoad, mission, "GamePlayUpDateWorking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneLoad, roomtour, "GamePlay01")->Unit(benchmark::kMillisecond);

void BM_SceneYamlParse(benchmark::State& state, const char* scene) {
  const std::string file = ScenePath(scene).string();
  for (auto _ : state) benchmark::DoNotOptimize(YAML::LoadFile(file));
}
BENCHMARK_CAPTURE(BM_SceneYamlParse, mission, "GamePlayUpDateWorking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneYamlParse, roomtour, "GamePlay01")->Unit(benchmark::kMillisecond);

void BM_SceneFirstLoad(benchmark::State& state, const char* scene) {
  const fs::path data = TempDir("first");
  const fs::path file = ScenePath(scene);
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      LoadEngine e(data);
      state.ResumeTiming();
      eng::LoadSceneFile(e.engine->world(), e.engine->content(), file);
      state.PauseTiming();
      objects = e.engine->world().objectCount();
    }
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  fs::remove_all(data);
}
BENCHMARK_CAPTURE(BM_SceneFirstLoad, mission, "GamePlayUpDateWorking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneFirstLoad, roomtour, "GamePlay01")->Unit(benchmark::kMillisecond);

// The YAML files a first load of `scene` reads: the scene, then each content
// file the loader looked up that exists and is YAML, once, in the order asked.
std::vector<std::string> YamlFilesOfFirstLoad(const char* scene) {
  const fs::path data = TempDir("trace");
  std::vector<std::string> files{ScenePath(scene).string()};
  {
    LoadEngine e(data);
    e.engine->content().onPathOf = [&files](const fs::path& p) {
      std::error_code ec;
      if (p.extension() != ".yaml" || !fs::is_regular_file(p, ec)) return;
      if (std::find(files.begin(), files.end(), p.string()) == files.end()) files.push_back(p.string());
    };
    eng::LoadSceneFile(e.engine->world(), e.engine->content(), ScenePath(scene));
    e.engine->content().onPathOf = nullptr;
  }
  fs::remove_all(data);
  return files;
}

void BM_SceneFirstYamlParse(benchmark::State& state, const char* scene) {
  const std::vector<std::string> files = YamlFilesOfFirstLoad(scene);
  for (auto _ : state)
    for (const auto& f : files) benchmark::DoNotOptimize(YAML::LoadFile(f));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK_CAPTURE(BM_SceneFirstYamlParse, mission, "GamePlayUpDateWorking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneFirstYamlParse, roomtour, "GamePlay01")->Unit(benchmark::kMillisecond);

// Runs the game's program with `args`, its output thrown away; false when it failed.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = DH_GAME_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const fs::path data = TempDir("start");
  for (auto _ : state)
    if (!Run({"--headless", "--frames", "1", "--seed", "1", "--data-dir", data.string()})) {
      state.SkipWithError("the headless run failed");
      break;
    }
  fs::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_StartHelp(benchmark::State& state) {
  for (auto _ : state)
    if (!Run({"--help"})) {
      state.SkipWithError("--help failed");
      break;
    }
}
BENCHMARK(BM_StartHelp)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
