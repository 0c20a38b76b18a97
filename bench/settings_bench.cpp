// The settings store's reads and writes against a plain hash map of the same keys.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "engine/settings/Settings.h"

namespace {

const std::string kKeys[] = {"LevelSelection", "dust_Level1", "dust_Level7", "dust_Level18", "DroneModelPrefs",
                             "ThisIsFake", "HealthAmount", "BettryAmountForPlayerPref"};

void BM_SettingsRead(benchmark::State& state) {
  eng::SettingsStore store;
  for (auto& k : kKeys) store.SetInt(k, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(kKeys[i++ & 7]));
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
  eng::SettingsStore store;
  for (auto& k : kKeys) store.SetInt(k, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    store.SetInt(kKeys[i & 7], static_cast<int>(i));
    ++i;
  }
  benchmark::DoNotOptimize(store.GetInt(kKeys[0]));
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
