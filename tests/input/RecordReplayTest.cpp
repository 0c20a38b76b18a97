// A recorded run, played back as a timeline with the same seed and frame
// times, writes the same log transcript.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "Echo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

// Uneven frame times, as a real window gives them.
constexpr float kDts[] = {0.016f, 0.02f, 0.033f, 0.017f, 0.05f, 0.016f, 0.016f, 0.1f, 0.02f, 0.016f, 0.03f};
constexpr int kFrames = static_cast<int>(sizeof kDts / sizeof kDts[0]);

// What the window would feed between frames.
void Device(InputModule& in, int frame) {
  switch (frame) {
    case 0: in.MouseMove(100, 100); break;
    case 2:
      in.MouseMove(130.5f, 90.25f);
      in.MouseButton(0, true);
      break;
    case 3:
      in.MouseButton(0, false);
      in.TouchEvent(0, TouchPhase::Began, 200, 200);
      break;
    case 4:
      in.TouchEvent(0, TouchPhase::Moved, 220.125f, 190.f);
      in.PadAxis(0, 0.7f);
      break;
    case 5:
      in.TouchEvent(0, TouchPhase::Ended, 221.f, 189.5f);
      in.TouchEvent(1, TouchPhase::Began, 10.f, 10.f);
      in.TouchEvent(1, TouchPhase::Ended, 10.f, 10.f);
      break;
    case 6:
      in.KeyEvent(KeyCode::Space, true);
      in.KeyEvent(KeyCode::Space, false);
      in.MouseWheel(1);
      in.Acceleration({0.1f, 0.2f, -0.9f});
      break;
    case 8: in.PadAxis(0, 0.f); break;
  }
}

constexpr const char* kScript = R"(# scripted part of the run
1 key down D
3 call /Root/Echo Echo Say hello
4 axis Vertical 0.5
5 key up D
6 press /Canvas/Play
7 button Fire2 down
)";

struct Outcome {
  std::vector<std::string> transcript;
  bool quit = false;
};

// Runs the tiny scene; either live (device events and the script, recorded to
// `record`) for kFrames frames, or replaying `replay`, given room for more
// frames than were recorded: the recording itself has to end the replay.
Outcome Play(const fs::path* record, const fs::path* replay, const fs::path* rerecord) {
  EngineOptions o;
  o.seed = 42;
  Outcome run;
  Log::ClearCapture();
  Log::StartCapture();
  {
    Engine engine(o);
    InputModule* in = InstallInput(engine);
    GameObject* root = CreateObject("Root");
    CreateObject("Echo", &root->transform())->AddComponent<Echo>()->transcript = true;
    in->SetPressHandler([](const std::string& path) {
      Debug::Log("pressed " + path);
      return true;
    });
    if (record) {
      in->LoadTimelineText(kScript, "script.txt");
      EXPECT_TRUE(in->StartRecording(*record));
    } else {
      in->LoadTimeline(*replay);
      if (rerecord) {
        EXPECT_TRUE(in->StartRecording(*rerecord));
      }
    }
    const int limit = record ? kFrames : kFrames + 5;
    for (int f = 0; f < limit && !engine.quitRequested(); ++f) {
      if (record) Device(*in, f);
      engine.Frame(kDts[f % kFrames]);
    }
    run.quit = engine.quitRequested();
    EXPECT_TRUE(engine.errors().empty());
  }
  Log::StopCapture();
  run.transcript = Log::captured();
  Log::ClearCapture();
  return run;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(RecordReplay, ReplayWritesTheSameTranscript) {
  fs::path dir = fs::temp_directory_path() / ("dh_replay_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path first = dir / "run.txt", second = dir / "again.txt";

  Outcome live = Play(&first, nullptr, nullptr);
  ASSERT_EQ(static_cast<int>(live.transcript.size()), kFrames + 2);  // a line per frame, the call, the press
  auto has = [&](const std::string& s) {
    for (auto& l : live.transcript)
      if (l.find(s) != std::string::npos) return true;
    return false;
  };
  // The transcript does show the input, so an event lost on the way changes it.
  EXPECT_TRUE(has("say hello in frame 3"));
  EXPECT_TRUE(has("pressed /Canvas/Play"));
  EXPECT_TRUE(has("fire=110 drop=0"));
  EXPECT_TRUE(has("drop=1"));
  EXPECT_TRUE(has("touch1:0(10.000,10.000)"));
  EXPECT_TRUE(has("space=11"));
  EXPECT_TRUE(has("acc=(0.100,0.200,-0.900)"));

  Outcome replay = Play(nullptr, &first, &second);
  EXPECT_EQ(replay.transcript, live.transcript);
  EXPECT_FALSE(live.quit);
  EXPECT_TRUE(replay.quit) << "the recording ends the replay on its last frame";

  // Recording the replay writes the same file again: nothing doubles up.
  EXPECT_EQ(Slurp(second), Slurp(first));
  fs::remove_all(dir);
}

TEST(RecordReplay, UnwritablePathIsRefused) {
  EngineOptions o;
  o.seed = 1;
  Engine engine(o);
  InputModule* in = InstallInput(engine);
  EXPECT_FALSE(in->StartRecording("/nonexistent/dir/run.txt"));
  EXPECT_FALSE(in->recording());
}
