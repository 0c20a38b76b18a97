// Scene churn: every shipped scene loaded and reloaded many times, a few
// frames each, as the program runs them. Nothing may pile up: each load of a
// scene leaves the same objects, and across loads only the objects marked to
// survive stay. DH_CHURN_LOADS sets the number of loads (scripts/harness-soak
// runs 10,000 under the sanitizers); the suite runs a short round.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "common/FreshProgram.h"
#include "common/TempDir.h"
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneCheck.h"
#include "engine/core/Transform.h"

namespace {

std::size_t CountObjects(eng::World& world) {
  std::size_t n = 0;
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
    ++n;
    for (eng::Transform* ch : g->transform().children()) walk(&ch->gameObject());
  };
  for (eng::GameObject* r : world.roots()) walk(r);
  return n;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> value) return value;
  return 0;
}

TEST(Churn, RepeatedSceneLoadsLeaveNothingBehind) {
  ResetClassWideGameState();
  TempDir data("dh-churn");
  eng::Log::ToStderr(false);
  eng::EngineOptions eo;
  eo.headless = true;
  eo.seed = 1;
  eng::Engine engine(eo);
  eng::app::Options o;
  o.headless = true;
  o.dataDir = data.path.string();
  o.ads = "skip";
  eng::app::InstallModules(engine, o, false);
  const std::vector<std::string> scenes = eng::ShippedScenes(engine);
  ASSERT_FALSE(scenes.empty());
  // Two warm-up rounds let the objects that survive loads appear (the first
  // scene that makes them); the third round records each scene's count, and
  // every later load of that scene must come to the same.
  const int n = static_cast<int>(scenes.size());
  const char* env = std::getenv("DH_CHURN_LOADS");
  const int loads = env ? std::atoi(env) : 5 * n;
  std::map<std::string, std::size_t> expected;
  long warm = 0;
  for (int i = 0; i < loads; ++i) {
    const std::string& scene = scenes[static_cast<std::size_t>(i % n)];
    engine.LoadSceneNow(scene);
    for (int f = 0; f < 3; ++f) engine.Frame(0.02f);
    engine.LoadSceneNow(scene);  // and reloaded at once
    engine.Frame(0.02f);
    const std::size_t count = CountObjects(engine.world());
    if (i / n == 2) expected[scene] = count;
    if (i / n > 2) {
      EXPECT_EQ(count, expected[scene]) << scene << " at load " << i;
    }
    if (i == 3 * n - 1) warm = ResidentKiB();
    if ((i + 1) % 1000 == 0) {  // a long round shows its pace and its memory as it goes
      std::printf("churn: %d loads, resident memory %ld KiB\n", i + 1, ResidentKiB());
      std::fflush(stdout);
    }
  }
  ASSERT_GE(loads, 4 * n) << "too few loads to compare";
  std::printf("churn: %d loads and reloads of %zu scenes; resident memory %ld KiB after the warm-up, %ld KiB at the end\n",
              loads, scenes.size(), warm, ResidentKiB());
}

}  // namespace
