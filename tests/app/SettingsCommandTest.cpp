// The settings command, as a player or a script drives it from a shell.
#include <gtest/gtest.h>

#include <sstream>

#include "common/TempDir.h"
#include "engine/app/SettingsCommand.h"

using namespace eng;

TEST(SettingsCommand, ListGetSetResetAndBadInput) {
  TempDir dir;
  auto run = [&](std::vector<std::string> args, std::string* outText = nullptr) {
    std::ostringstream out, err;
    int rc = RunSettingsCommand(args, dir.path, out, err);
    if (outText) *outText = out.str();
    return rc;
  };
  EXPECT_EQ(run({"set", "LevelSelection", "int", "3"}), 0);
  EXPECT_EQ(run({"set", "VersionNum", "string", "Oppo"}), 0);
  EXPECT_EQ(run({"set", "f", "float", "2.5"}), 0);
  std::string text;
  EXPECT_EQ(run({"get", "LevelSelection"}, &text), 0);
  EXPECT_EQ(text, "LevelSelection\tint\t3\n");
  EXPECT_EQ(run({"list"}, &text), 0);
  EXPECT_EQ(text, "LevelSelection\tint\t3\nVersionNum\tstring\tOppo\nf\tfloat\t2.5\n");
  // A float reads back exactly as it was given.
  EXPECT_EQ(run({"set", "g", "float", "0.1234567"}), 0);
  EXPECT_EQ(run({"get", "g"}, &text), 0);
  EXPECT_EQ(text, "g\tfloat\t0.1234567\n");
  struct Bad { std::vector<std::string> args; int rc; };
  for (const Bad& b : {Bad{{"set", "k", "double", "1"}, 2}, Bad{{"set", "k", "int", "1.5"}, 2},
                       Bad{{"set", "k", "int", "99999999999"}, 2}, Bad{{"set", "k", "float", "abc"}, 2}, Bad{{"set", "k", "float", "1e999"}, 2},
                       Bad{{"set", "k", "float", "nan"}, 2}, Bad{{"set", "k", "float", "inf"}, 2},
                       Bad{{"get", "missing"}, 1}, Bad{{"frobnicate"}, 2}, Bad{{}, 2}}) {
    EXPECT_EQ(run(b.args), b.rc) << b.args.size();
  }
  EXPECT_EQ(run({"reset"}), 0);
  EXPECT_EQ(run({"list"}, &text), 0);
  EXPECT_EQ(text, "");
}

