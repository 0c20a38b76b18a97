// The shipped scene list names only scenes that are there: a scene loaded by
// index (a replay button) must not land on a name without a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"

TEST(ShippedScenes, EveryListedSceneHasItsFile) {
  eng::Engine engine;  // the source tree's content/
  const auto list = engine.sceneList();
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], "Opening");
  for (const auto& name : list)
    EXPECT_TRUE(std::filesystem::exists(engine.content().PathOf("scenes", name + ".yaml"))) << name;
}
