// The command line and the headless runner, as a maintainer drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"

using namespace eng::app;
namespace fs = std::filesystem;

namespace {

// Parses and runs one command line as the program would. A parse error gives 2 with its message in
// err and leaves out untouched; otherwise both strings are overwritten with what this run alone
// printed.
int RunArgs(const std::vector<std::string>& args, std::string* err = nullptr, std::string* out = nullptr) {
  Options o;
  if (auto e = Parse(args, o)) {
    if (err) *err = *e;
    return 2;
  }
  std::ostringstream so, se;
  int rc = Run(o, so, se);
  if (err) *err = se.str();
  if (out) *out = so.str();
  return rc;
}
}  // namespace

TEST(CommandLine, OptionsInAnyOrderAroundASubcommand) {
  Options a, b;
  // The two lines mix "--name value" with "--name=value" and put options before, between and after
  // the subcommand's words; both must yield the same command.
  ASSERT_FALSE(Parse({"--headless", "--frames", "3", "settings", "list", "--seed=7"}, a));
  ASSERT_FALSE(Parse({"settings", "--seed", "7", "list", "--frames=3", "--headless"}, b));
  EXPECT_EQ(a.command, (std::vector<std::string>{"settings", "list"}));
  EXPECT_EQ(a.command, b.command);
  EXPECT_EQ(*a.frames, 3);
  EXPECT_EQ(*b.seed, 7u);
  struct Bad { std::vector<std::string> args; const char* says; };
  // Each row pairs bad arguments with a fragment of the message, so a refusal for some other
  // reason still fails the test.
  for (const Bad& bad : {Bad{{"--frames"}, "--frames: 1 required"}, Bad{{"--frames", "x"}, "not a number"},
                         Bad{{"--dt", "0"}, "--dt"}, Bad{{"--channel", "Huawei"}, "Vivo, Oppo or Other"},
                         Bad{{"--ads", "maybe"}, "watch or skip"}, Bad{{"--bogus"}, "not expected: --bogus"},
                         Bad{{"--size", "big"}, "1280x800"}}) {
    Options o;
    auto err = Parse(bad.args, o);
    ASSERT_TRUE(err) << bad.args[0];
    EXPECT_NE(err->find(bad.says), std::string::npos) << *err;
  }
  EXPECT_NE(HelpText().find("--input FILE"), std::string::npos);
}

TEST(HeadlessRunner, RunsAScenePersistsProgressAndReportsBadFiles) {
  TempDir tmp("dh-runner");
  const fs::path& root = tmp.path;
  fs::create_directories(root / "content/scenes");
  std::ofstream(root / "content/scenes.yaml") << "- Start\n";
  std::ofstream(root / "content/scenes/Start.yaml") << "objects:\n  - name: Thing\n";
  // The unknown type stands on the fourth line of this file, which is where the "Broken.yaml:4"
  // expected below comes from.
  std::ofstream(root / "content/scenes/Broken.yaml") << "objects:\n  - name: Thing\n    components:\n"
                                                           "      - type: NoSuchComponent\n";
  std::ofstream(root / "content/input.yaml") << "axes:\n  - {name: Horizontal, positive: D, negative: A}\n";
  std::string content = (root / "content").string(), data = (root / "data").string();
  std::string err, out;
  // The data directory does not exist yet at this point; only the content folder was created.
  EXPECT_EQ(RunArgs({"--headless", "--frames", "10", "--content", content, "--data-dir", data}, &err, &out), 0) << err;
  EXPECT_NE(out.find("ran 10 frames of scene Start"), std::string::npos) << out;

  // A scene that cannot be loaded is a failed run, exit 1, unlike the 2 of a command line that
  // does not parse.
  EXPECT_EQ(RunArgs({"--headless", "--scene", "Broken", "--frames", "1", "--content", content, "--data-dir", data}, &err),
            1);
  EXPECT_NE(err.find("Broken.yaml:4"), std::string::npos) << err;
  EXPECT_NE(err.find("NoSuchComponent"), std::string::npos) << err;

  // Set and get are separate runs that share only the data directory, so the 5 read back must have
  // gone through the stored file. Neither needs --content.
  EXPECT_EQ(RunArgs({"settings", "set", "LevelSelection", "int", "5", "--data-dir", data}), 0);
  EXPECT_EQ(RunArgs({"--data-dir", data, "settings", "get", "LevelSelection"}, &err, &out), 0);
  EXPECT_EQ(out, "5\n");

  // A timeline quits the run early; the seconds limit is the other way out.
  std::ofstream(root / "quit.txt") << "4 quit\n";
  EXPECT_EQ(RunArgs({"--headless", "--content", content, "--data-dir", data, "--input", (root / "quit.txt").string()},
                    &err, &out),
            0)
      << err;
  // Frames count from 0 and the frame that quits is still played: 0, 1, 2, 3 and 4 make 5.
  EXPECT_NE(out.find("ran 5 frames"), std::string::npos) << out;
  // No --dt is given, so 0.5 s in 25 frames means a default step of 0.02 s.
  EXPECT_EQ(RunArgs({"--headless", "--seconds", "0.5", "--content", content, "--data-dir", data}, &err, &out), 0);
  EXPECT_NE(out.find("ran 25 frames"), std::string::npos) << out;
}
