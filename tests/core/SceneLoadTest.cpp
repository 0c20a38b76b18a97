// Scene changes: what goes, what survives, and what a bad file does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Keeper : Component {
  static int destroyed;
  int hits = 0;
  // Marked in Awake, so an object read from a scene file is kept without the test asking.
  void Awake() override { DontDestroyOnLoad(&gameObject()); }
  void OnDestroy() override { ++destroyed; }
};
int Keeper::destroyed = 0;
// Gives the field its name in scene files: "hits: 3" in First ends up in the member.
DH_COMPONENT(Keeper) { t.field("hits", &Keeper::hits); }

struct ContentDir {
  TempDir dir{"dh-scenes"};
  // Built from dir, so it must stay declared after it.
  fs::path root = dir.path;
  // An ofstream makes no folders, so this one must exist before a scene is written.
  ContentDir() { fs::create_directories(root / "scenes"); }
  // The temporary stream closes at the end of the statement, so the text is written out before an
  // engine reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

}  // namespace

TEST(SceneLoad, LoadReplacesTheSceneButKeepsSurvivorsAndReloads) {
  ContentDir c;
  c.Write("scenes.yaml", "- First\n- Second\n");
  c.Write("scenes/First.yaml",
          "objects:\n"
          "  - name: Bridge\n    components:\n      - type: Keeper\n        hits: 3\n"
          "  - name: Floor\n    children:\n      - name: Tile\n");
  c.Write("scenes/Second.yaml", "objects:\n  - name: Menu\n");
  // The count is static and outlives a test, so it starts from zero here.
  Keeper::destroyed = 0;
  Engine engine(EngineOptions{c.root, 0.02f, 0.25f, 1, true});
  engine.LoadSceneNow("First");
  Ref<GameObject> bridge = engine.world().Find("Bridge")->ref();
  Ref<GameObject> tile = engine.world().Find("/Floor/Tile")->ref();
  // Indices follow scenes.yaml from 0, so 1 is Second.
  engine.LoadScene(1);
  EXPECT_EQ(engine.sceneName(), "First") << "a load waits for the end of the frame";
  engine.Frame(0.02f);
  EXPECT_EQ(engine.sceneName(), "Second");
  EXPECT_EQ(engine.sceneIndex(), 1);
  EXPECT_FALSE(tile);
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->GetComponent<Keeper>()->hits, 3);
  EXPECT_NE(engine.world().Find("Menu"), nullptr);
  engine.ReloadScene();
  engine.Frame(0.02f);
  EXPECT_NE(engine.world().Find("Menu"), nullptr);
  EXPECT_EQ(engine.world().roots().size(), 2u) << "the survivor and the reloaded scene, nothing twice";
  EXPECT_EQ(Keeper::destroyed, 0);
  engine.LoadScene(7);  // no such index: reported, nothing changes
  engine.Frame(0.02f);
  EXPECT_EQ(engine.sceneName(), "Second");
  EXPECT_FALSE(engine.errors().empty());
}

TEST(SceneLoad, UnknownSceneAndEscapingNamesAreLoadErrors) {
  ContentDir c;
  Engine engine(EngineOptions{c.root, 0.02f, 0.25f, 1, true});
  // LoadSceneNow throws to its caller, while the failed LoadScene in the test above is read from
  // errors() after a frame.
  EXPECT_THROW(engine.LoadSceneNow("Nowhere"), LoadError);
  EXPECT_THROW(engine.LoadSceneNow("../../etc/passwd"), LoadError);
}
