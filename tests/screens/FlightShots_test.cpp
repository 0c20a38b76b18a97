// What the player sees while the autoplay demo flies a mission, rendered for
// real (a private X server, Mesa's software GL): at 20 evenly spaced moments
// of the flight no picture is mostly one flat colour (a camera inside a wall
// shows one), and the drone is in each, projected inside the view with
// nothing solid between it and the camera.
#include <map>

#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "tests/demo/DemoFixture.h"
#include "tests/demo/DroneInView.h"
#include "tests/render/Xvfb.h"
#include "tests/screens/ShotSize.h"

namespace {

using demo::DemoEngine;

using shots::kHeight;
using shots::kWidth;
constexpr int kMoments = 20;

bool Flying(AutoPilot::Stage s) {
  return s == AutoPilot::Stage::ToObject || s == AutoPilot::Stage::Carry || s == AutoPilot::Stage::Drop;
}

// Share of the picture taken by its most common colour (5 bits a channel).
double TopColourShare(const std::vector<std::uint8_t>& px, int w, int h) {
  std::map<int, int> counts;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) ++counts[(px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3)];
  int top = 0;
  for (const auto& [c, n] : counts) top = std::max(top, n);
  return static_cast<double>(top) / (static_cast<double>(w) * h);
}

class FlightShots : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  // Frames of the flight, start to the drop, as the pilot flies this level.
  static int FlightFrames(int level) {
    DemoEngine run;
    run.Menu();
    AutoPilot* pilot = run.AddPilot(level);
    int flown = 0;
    for (int i = 0; i < 20000 && pilot->stage() != AutoPilot::Stage::Done && pilot->stage() != AutoPilot::Stage::Failed;
         ++i) {
      run.Frame();
      flown += Flying(pilot->stage());
    }
    EXPECT_EQ(pilot->stage(), AutoPilot::Stage::Done) << pilot->failure();
    return flown;
  }
};

TEST_P(FlightShots, TwentyMomentsShowTheDroneInAPicture) {
  const int level = GetParam();
  const int frames = FlightFrames(level);
  ASSERT_GT(frames, kMoments * 5);
  DemoEngine run;
  eng::Screen::SetSize(kWidth, kHeight);
  run.Menu();
  AutoPilot* pilot = run.AddPilot(level);
  int flown = 0, shots = 0;
  for (int i = 0; i < 20000 && shots < kMoments && pilot->stage() != AutoPilot::Stage::Done; ++i) {
    const bool flying = Flying(pilot->stage());
    const int moment = frames * shots / kMoments + frames / (2 * kMoments);
    if (!(flying && flown == moment)) {
      run.Frame();
      flown += flying;
      continue;
    }
    // This frame drawn in a hidden window of its own.
    std::string error;
    eng::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    auto window = eng::Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->AttachRenderer(*run.engine));
    run.Frame();
    ++flown;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    auto* render = run.engine->Get<eng::RenderModule>();
    ASSERT_TRUE(render->ReadScreen(px, w, h));
    const std::string at = "level " + std::to_string(level) + ", moment " + std::to_string(shots + 1);
    EXPECT_LE(TopColourShare(px, w, h), 0.5) << at << ": half the picture is one colour";
    eng::GameObject* drone = run.engine->world().Find("/Drone");
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(demo::WhyDroneHidden(drone->transform()), "") << at;
    if (shots == kMoments / 2)
      render->SaveScreenshot(std::filesystem::path(DH_BINARY_DIR) / ("flight_level" + std::to_string(level) + ".png"));
    window.reset();
    ++shots;
  }
  EXPECT_EQ(shots, kMoments);
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

// The tutorial, a level of each room and the last.
INSTANTIATE_TEST_SUITE_P(Levels, FlightShots, ::testing::Values(0, 5, 11, 17),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
