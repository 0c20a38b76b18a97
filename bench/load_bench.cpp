// Loading and starting.
//
//   BM_SceneLoad / BM_SceneYamlParse  a scene file loaded into the running
//       program's world (read, parse, objects and components made, fields
//       set, references wired, Awake and OnEnable run) against yaml-cpp's
//       YAML::LoadFile of the same file alone (read and parse, nothing made).
//       The world is emptied between loads, outside the timing.
//   BM_StartToFirstFrame / BM_StartHelp  the game's program started headless
//       and stopped after its first frame (--headless --frames 1), against
//       the same program printing its --help, both from a fresh process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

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

void BM_SceneLoad(benchmark::State& state, const char* scene) {
  const fs::path data = TempDir("data");
  {
    eng::EngineOptions o;
    o.seed = 1;
    o.headless = true;
    eng::Engine engine(o);
    eng::Screen::SetSize(1280, 800);
    eng::app::Options ao;
    ao.headless = true;
    ao.dataDir = data.string();
    eng::app::InstallModules(engine, ao, /*windowed=*/false);
    eng::Log::ToStderr(false);
    const fs::path file = ScenePath(scene);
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
