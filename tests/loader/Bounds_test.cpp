// Scene and prefab files are bounded: a few hundred bytes of aliases, deep
// nesting or a huge file stop with a clear error, not with all memory.
#include <gtest/gtest.h>

#include <fstream>

#include "LoaderProbe.h"
#include "common/TempDir.h"
#include "engine/core/YamlFile.h"

using namespace eng;

namespace {

TEST_F(LoaderTest, AliasBombsDeepNestingAndHugeTokensAreRefused) {
  // Nine levels of ten aliases each: a billion nodes written in under 600 bytes.
  std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i <= 9; ++i) {
    bomb += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
    for (int j = 0; j < 10; ++j) bomb += std::string(j ? ", " : "") + "*a" + std::to_string(i - 1);
    bomb += "]\n";
  }
  bomb += "objects: []\n";
  EXPECT_LT(bomb.size(), 600u);
  EXPECT_EQ(LoadErrorOf(bomb), "test.yaml: it expands to more than 2000000 YAML nodes (repeated aliases?)");

  std::string deep = "objects: " + std::string(100, '[') + std::string(100, ']') + "\n";
  EXPECT_EQ(LoadErrorOf(deep), "test.yaml:1: it nests deeper than 64 levels");

  const std::string token(50000, 'q');
  std::string err = LoadErrorOf("objects:\n  - name: A\n    components:\n      - type: " + token + "\n");
  EXPECT_LT(err.size(), 400u);
  EXPECT_NE(err.find("(50000 bytes)"), std::string::npos) << err.substr(0, 200);
}

TEST_F(LoaderTest, AByteOrderMarkIsReadPastAndAnOversizedFileRefused) {
  auto roots = Load("\xEF\xBB\xBF" "objects:\n  - name: Marked\n");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "Marked");

  TempDir dir;
  {
    std::ofstream big(dir.path / "big.yaml", std::ios::binary);
    big << "objects: []\n";
    big << std::string((16u << 20) + 1, '#');
  }
  std::string text, why;
  EXPECT_FALSE(ReadContentFile(dir.path / "big.yaml", text, why));
  EXPECT_EQ(why, "is larger than 16 MiB");
  try {
    LoadSceneFile(world(), content(), dir.path / "big.yaml");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("not found or unreadable"), std::string::npos) << e.what();
  }
}

}  // namespace
