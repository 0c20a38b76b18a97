// Fuzzes scene and prefab text: any input either loads or stops with a
// LoadError; nothing crashes, and a failed load leaves the world as it was.
// Objects are made and wired but not woken: the loader is under test, not
// the components' own start-up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace {

eng::Engine& TheEngine() {
  static eng::Engine* e = [] {
    eng::Log::ToStderr(false);
    eng::EngineOptions o;
    o.headless = true;
    o.seed = 1;
    return new eng::Engine(o);  // the shipped content: prefabs can be named
  }();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Engine& engine = TheEngine();
  eng::World& world = engine.world();
  const std::size_t before = world.roots().size();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto roots = eng::LoadSceneText(world, engine.content(), text, "fuzz.yaml", false);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) world.DestroyImmediate(*it);
  } catch (const eng::LoadError&) {
  }
  if (world.roots().size() != before) {
    std::fprintf(stderr, "a load left %zu objects behind\n", world.roots().size() - before);
    std::abort();
  }
  return 0;
}
