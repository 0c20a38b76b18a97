// The settings store's reads and writes against a plain hash map of the same
// keys. BM_SettingsRead and BM_SettingsWrite go the game's own way: through
// the eng::Settings facade, to the store of a running engine's settings module.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"

namespace {

// A running engine with the settings module on an in-memory store, as game code sees it.
struct FacadeEngine {
  eng::Engine engine;
  FacadeEngine() { engine.AddModule(std::make_unique<eng::SettingsModule>(std::filesystem::path())); }
};

const std::string kKeys[] = {"LevelSelection", "dust_Level1", "dust_Level7", "dust_Level18", "DroneModelPrefs",
                             "ThisIsFake", "HealthAmount", "BettryAmountForPlayerPref"};

void BM_SettingsRead(benchmark::State& state) {
  FacadeEngine e;
  for (auto& k : kKeys) eng::Settings::SetInt(k, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(eng::Settings::GetInt(kKeys[i++ & 7]));
  }
}
BENCHMARK(BM_SettingsRead);

void BM_MapRead(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (auto& k : kKeys) map[k] = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(kKeys[i++ & 7]);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
  }
}
BENCHMARK(BM_MapRead);

void BM_SettingsWrite(benchmark::State& state) {
  FacadeEngine e;
  for (auto& k : kKeys) eng::Settings::SetInt(k, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    eng::Settings::SetInt(kKeys[i & 7], static_cast<int>(i));
    ++i;
  }
  benchmark::DoNotOptimize(eng::Settings::GetInt(kKeys[0]));
}
BENCHMARK(BM_SettingsWrite);

void BM_MapWrite(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (auto& k : kKeys) map[k] = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    map[kKeys[i & 7]] = static_cast<int>(i);
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapWrite);

}  // namespace

// The same read with every key both games write in the store (past the size
// where a scan is used), cycling through the eighteen lock keys as the level
// pages do each frame.
namespace {

std::vector<std::string> FullKeySet() {
  std::vector<std::string> keys = {"LevelSelection", "DroneModelPrefs", "ThisIsFake", "BettryAmountForPlayerPref",
                                   "HealthAmount",   "VersionNum",      "lvl",        "desi_lvl",
                                   "lvl_chota",      "unlvls",          "kharcha_pani", "dnum",
                                   "nojs",           "cam_state"};
  for (int n = 1; n <= 18; ++n) keys.push_back("dust_Level" + std::to_string(n));
  for (int n = 0; n <= 23; ++n) keys.push_back(std::to_string(n));
  for (int n = 2; n <= 5; ++n) keys.push_back("drone" + std::to_string(n));
  return keys;
}

const std::vector<std::string>& LockKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int n = 1; n <= 18; ++n) k.push_back("dust_Level" + std::to_string(n));
    return k;
  }();
  return keys;
}

void BM_SettingsReadFullStore(benchmark::State& state) {
  eng::SettingsStore store;
  for (auto& k : FullKeySet()) store.SetInt(k, 1);
  const auto& keys = LockKeys();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i]));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_SettingsReadFullStore);

void BM_MapReadFullStore(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (auto& k : FullKeySet()) map[k] = 1;
  const auto& keys = LockKeys();
  std::size_t i = 0;
  for (auto _ : state) {
    auto it = map.find(keys[i]);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_MapReadFullStore);

}  // namespace
