/*
 * Keeps one lookup result per tag and refills it when the engine, frame or scene has changed
 * since.
 */
#include "aircombat/TaggedObjects.h"

#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"

namespace aircombat {

namespace {
struct Cached {
  const eng::Engine* engine = nullptr;
  int frame = -1;
  std::string scene;
  std::vector<eng::Ref<eng::GameObject>> objects;
};
}  // namespace

// The reference outlives later lookups of other tags, because the map does not move its elements
// when it grows; a refill of the same tag replaces the contents.
const std::vector<eng::Ref<eng::GameObject>>& TaggedObjects(std::string_view tag) {
  static std::unordered_map<std::string, Cached> cache;
  eng::Engine& e = eng::Engine::current();
  Cached& c = cache[std::string(tag)];
  if (c.engine != &e || c.frame != e.frameCount() || c.scene != e.sceneName()) {
    c.engine = &e;
    c.frame = e.frameCount();
    c.scene = e.sceneName();
    c.objects.clear();
    for (eng::GameObject* go : eng::FindGameObjectsWithTag(tag)) c.objects.emplace_back(go);
  }
  return c.objects;
}

}  // namespace aircombat
