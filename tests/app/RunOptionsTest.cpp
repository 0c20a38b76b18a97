// Options that only some runs read: each is honoured where it applies and
// refused (exit 2, saying why) where it does not, never ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "engine/app/App.h"
#include "engine/app/RunLog.h"
#include "engine/app/Runner.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "render/Xvfb.h"

using namespace eng::app;
namespace fs = std::filesystem;

// Counts the frames a run plays.
class FrameCounter : public eng::Component {
 public:
  static int frames;
  void Update() override { ++frames; }
};
int FrameCounter::frames = 0;
DH_COMPONENT(FrameCounter) {}

namespace {

struct Result {
  int rc;
  std::string out, err;
};

class RunOptions : public ::testing::Test {
 protected:
  RunOptions() : tmp_("dh-run-options") {
    fs::create_directories(tmp_.path / "content/scenes");
    std::ofstream(tmp_.path / "content/scenes.yaml") << "- Start\n";
    std::ofstream(tmp_.path / "content/scenes/Start.yaml")
        << "objects:\n  - name: Counter\n    components:\n      - type: FrameCounter\n";
    std::ofstream(tmp_.path / "content/input.yaml") << "axes: []\n";
  }
  ~RunOptions() override { eng::Log::CloseFile(); }

  Result RunArgs(std::vector<std::string> args) {
    // The settings command reads no content.
    if (std::find(args.begin(), args.end(), "settings") == args.end())
      args.insert(args.end(), {"--content", (tmp_.path / "content").string()});
    args.insert(args.end(), {"--data-dir", (tmp_.path / "data").string()});
    Options o;
    if (auto e = Parse(args, o)) return {2, "", *e};
    std::ostringstream out, err;
    FrameCounter::frames = 0;
    const int rc = eng::app::Run(o, out, err);
    return {rc, out.str(), err.str()};
  }
  fs::path Path(const std::string& name) const { return tmp_.path / name; }

  TempDir tmp_;
};

TEST_F(RunOptions, OptionsNoPartOfTheRunReadsAreRefused) {
  struct Case { std::vector<std::string> args; const char* says; };
  const std::string png = Path("shot.png").string();
  for (const Case& c : {
           Case{{"--headless", "--screenshot", png}, "--screenshot needs a window"},
           Case{{"--headless", "--fullscreen"}, "--fullscreen needs a window"},
           Case{{"--headless", "--level", "3"}, "--level says which level the demo plays: it needs --demo"},
           Case{{"--level", "3"}, "it needs --demo"},
           Case{{"--ads", "skip"}, "--ads is for --headless runs"},
           Case{{"--dt", "0.05"}, "--dt is for --headless and --screenshot runs"},
           Case{{"--screenshot", png, "--frames", "0"}, "--screenshot needs a run of at least one frame"},
           Case{{"settings", "list", "--frames", "3"}, "--frames does not apply to 'dronehouse settings'"},
           Case{{"--headless", "settings", "list"}, "--headless does not apply"},
       }) {
    const Result r = RunArgs(c.args);
    EXPECT_EQ(r.rc, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(FrameCounter::frames, 0) << c.says << ": refused, yet it ran";
  }
  EXPECT_FALSE(fs::exists(png));
  // The same options where they apply.
  Result r = RunArgs({"--headless", "--dt", "0.05", "--seconds", "1", "--ads", "skip", "--size", "320x200"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(FrameCounter::frames, 20);
  r = RunArgs({"settings", "list"});
  EXPECT_EQ(r.rc, 0) << r.err;
}

// A recording starts its replay in the scene the recorded run started in,
// given no --scene; a scene named by the file must be one of the game's, and
// a recording that cannot be written stops the run before it plays.
TEST_F(RunOptions, RecordingsReplayFromTheSceneTheyStartedIn) {
  std::ofstream(Path("content/scenes.yaml")) << "- Start\n- Second\n";
  fs::copy_file(Path("content/scenes/Start.yaml"), Path("content/scenes/Second.yaml"));
  const std::string rec = Path("rec.txt").string();
  Result r = RunArgs({"--headless", "--scene", "Second", "--frames", "3", "--record", rec});
  ASSERT_EQ(r.rc, 0) << r.err;
  r = RunArgs({"--headless", "--input", rec});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("of scene Second"), std::string::npos) << r.out;
  EXPECT_EQ(FrameCounter::frames, 3) << "the replay ends where the recording did";
  // --scene still says where to start.
  r = RunArgs({"--headless", "--input", rec, "--scene", "Start"});
  EXPECT_NE(r.out.find("of scene Start"), std::string::npos) << r.out;

  for (const char* named : {"Elsewhere", "../scenes/Start"}) {
    std::ofstream(Path("forged.txt")) << "# input recorded by dronehouse\n# scene " << named << "\n2 quit\n";
    r = RunArgs({"--headless", "--input", Path("forged.txt").string()});
    EXPECT_EQ(r.rc, 1) << named;
    EXPECT_NE(r.err.find("which is not one of the game's scenes"), std::string::npos) << r.err;
    EXPECT_EQ(FrameCounter::frames, 0);
  }
  r = RunArgs({"--headless", "--frames", "3", "--record", Path("no/such/folder/rec.txt").string()});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("cannot write the recording"), std::string::npos) << r.err;
  EXPECT_EQ(FrameCounter::frames, 0);
}

// In a window, --frames and --seconds end the run; a screenshot is of its last
// frame, and a run that ends before that frame says so and fails.
TEST_F(RunOptions, WindowRunsEndWhereTheirLimitsSay) {
  const std::string why = XvfbServer::Start();
  if (!why.empty()) GTEST_SKIP() << why;
  const std::string log = Path("log.txt").string();
  // Should a limit be ignored, the timeline still ends the run.
  std::ofstream(Path("late-quit.txt")) << "200 quit\n";
  const std::string lateQuit = Path("late-quit.txt").string();
  Result r = RunArgs({"--frames", "3", "--size", "160x120", "--log", log, "--input", lateQuit});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(FrameCounter::frames, 3);

  // Real frame times: the run ends once their sum reaches the limit.
  r = RunArgs({"--seconds", "0.2", "--size", "160x120", "--log", log, "--input", lateQuit});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_GE(FrameCounter::frames, 1);
  EXPECT_LT(FrameCounter::frames, 200);

  // A screenshot run advances by --dt a frame: 0.1 s is 5 frames of 0.02.
  const fs::path png = Path("shot.png");
  r = RunArgs({"--screenshot", png.string(), "--seconds", "0.1", "--size", "160x120", "--log", log, "--input", lateQuit});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(FrameCounter::frames, 5);
  EXPECT_TRUE(fs::exists(png));
  fs::remove(png);

  std::ofstream(Path("quit.txt")) << "1 quit\n";
  r = RunArgs({"--screenshot", png.string(), "--frames", "10", "--size", "160x120", "--input",
               Path("quit.txt").string(), "--log", log});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(FrameCounter::frames, 2);
  EXPECT_NE(r.err.find("the run ended after 2 frame(s), before the frame of the screenshot"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(png));
}

// A player's log keeps the last few runs and a size cap, not everything.
TEST(PlayerLog, KeepsTheLastRunsAndCapsTheirSize) {
  TempDir dir("dh-player-log");
  Options o;
  std::ostringstream out, err;
  const int runs = RunLog::kKeptRuns + 3;
  for (int run = 1; run <= runs; ++run) {
    RunLog log;
    ASSERT_TRUE(log.Open(o, /*windowed=*/true, dir.path, out, err)) << err.str();
    eng::Log::Write("run " + std::to_string(run));
    eng::Log::Flush();
  }
  eng::Log::CloseFile();
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const fs::path file = dir.path / RunLog::kFileName;
  EXPECT_EQ(read(file), "run " + std::to_string(runs) + "\n");
  for (int back = 1; back <= RunLog::kKeptRuns; ++back)
    EXPECT_EQ(read(file.string() + "." + std::to_string(back)), "run " + std::to_string(runs - back) + "\n");
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path)) files += e.path().filename().string().rfind(RunLog::kFileName, 0) == 0;
  EXPECT_EQ(files, RunLog::kKeptRuns + 1);

  // One long run moves on to a fresh file past the cap.
  ASSERT_TRUE(eng::Log::ToRotatingFile((dir.path / "long.log").string(), 2, 1000));
  const std::string line(99, 'x');
  for (int i = 0; i < 200; ++i) {
    eng::Log::Write(line);
    eng::Log::Flush();
  }
  eng::Log::CloseFile();
  std::uintmax_t total = 0;
  for (auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename().string().rfind("long.log", 0) == 0) {
      EXPECT_LE(fs::file_size(e.path()), 1100u) << e.path();
      total += fs::file_size(e.path());
    }
  EXPECT_LE(total, 3300u);
  EXPECT_GT(total, 1000u);
}

// A demo tells the terminal what it does; everything else stays in the log.
TEST(DemoNarration, NoticeLinesReachTheTerminalOthersOnlyTheLog) {
  TempDir dir("dh-narration");
  Options o;
  o.demo = true;
  o.headless = true;
  o.logFile = (dir.path / "log.txt").string();
  std::ostringstream terminal, err;
  {
    RunLog log;
    ASSERT_TRUE(log.Open(o, /*windowed=*/false, dir.path, terminal, err));
    eng::Log::Write("frame 12: drone at (1, 2, 3)");
    Debug::LogNotice("pilot: picked the glass");
    eng::Log::Flush();
  }
  eng::Log::Write("after the run");
  Debug::LogNotice("pilot: not narrated once the run is over");
  eng::Log::CloseFile();
  EXPECT_EQ(terminal.str(), "pilot: picked the glass\n");
  std::ifstream in(o.logFile);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("frame 12: drone at (1, 2, 3)\npilot: picked the glass\n"), std::string::npos) << text;

  // With the whole log on the terminal already, nothing is said twice.
  o.logFile = "-";
  std::ostringstream again;
  {
    RunLog log;
    ASSERT_TRUE(log.Open(o, false, dir.path, again, err));
    Debug::LogNotice("pilot: said once");
  }
  eng::Log::ToStderr(true);
  EXPECT_EQ(again.str(), "");
}

}  // namespace
