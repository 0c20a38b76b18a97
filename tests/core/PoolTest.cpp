// The object pool: a copy is made once and reused, comes back through
// OnDisable and OnEnable only, and a timer set in one life never ends the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"

using namespace eng;

namespace {

// Global, because the components that write it are made inside the pool; the fixture's constructor
// empties it, so a test reads only its own calls.
std::vector<std::string> g_pooled;

// Hands itself back a tenth of a second into every life, from OnEnable.
struct ShortLived : Component {
  void Awake() override { g_pooled.push_back("Awake"); }
  void Start() override { g_pooled.push_back("Start"); }
  void OnEnable() override {
    g_pooled.push_back("OnEnable");
    // Start runs only in a copy's first life, so the timer has to be set here to run again in
    // later ones.
    Pool().Despawn(&gameObject(), 0.1f);
  }
  void OnDisable() override { g_pooled.push_back("OnDisable"); }
};
DH_COMPONENT(ShortLived) {}

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() { g_pooled.clear(); }
  Engine engine{[] {
    EngineOptions o;
    o.seed = 1;
    return o;
  }()};
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
};

TEST_F(PoolTest, ACopyIsMadeOnceAndEachLifeStartsInOnEnable) {
  GameObject* tmpl = engine.world().CreateTemplate("Spark");
  tmpl->AddComponent<ShortLived>();
  ObjectPool& pool = engine.world().pool();
  GameObject* a = pool.Spawn(*tmpl, {1, 2, 3}, Identity());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
  // Ten frames of 0.02 s make 0.2 s, twice the 0.1 s timer.
  Run(10);
  EXPECT_FALSE(a->activeSelf()) << "its own timer handed it back";
  EXPECT_EQ(pool.hiddenCount(), 1u);
  GameObject* b = pool.Spawn(*tmpl, {0, 0, 0}, Identity());
  EXPECT_EQ(a, b);
  EXPECT_EQ(pool.shownCount(), 1u);
  Run(10);
  // The second life adds only OnEnable and OnDisable: Awake and Start belong to the copy, not to
  // each life.
  EXPECT_EQ(g_pooled, (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable", "OnDisable"}));
}

TEST_F(PoolTest, ATimerFromAnEarlierLifeIsIgnoredAndSceneLoadsForgetTheCopies) {
  GameObject* tmpl = engine.world().CreateTemplate("Flash");
  ObjectPool& pool = engine.world().pool();
  GameObject* a = pool.Spawn(*tmpl, {0, 0, 0}, Identity());
  pool.Despawn(a, 0.05f);
  pool.Despawn(a);
  pool.Despawn(a);  // twice: nothing more
  EXPECT_EQ(pool.hiddenCount(), 1u);
  GameObject* again = pool.Spawn(*tmpl, {0, 0, 0}, Identity());
  ASSERT_EQ(again, a);
  // These 0.1 s pass the 0.05 s mark of the first life's timer, which would hide the copy here if
  // it still counted.
  Run(5);
  EXPECT_TRUE(a->activeSelf());
  // A Ref can tell that its object is gone; the raw pointer must not be followed after the unload.
  const Ref<GameObject> kept(a);
  engine.world().UnloadScene();
  EXPECT_FALSE(kept);
  EXPECT_EQ(pool.hiddenCount() + pool.shownCount(), 0u);
  GameObject* fresh = pool.Spawn(*tmpl, {0, 0, 0}, Identity());
  EXPECT_TRUE(fresh->activeInHierarchy()) << "a new copy after the load";
}

}  // namespace
