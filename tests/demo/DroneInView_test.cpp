// The player always sees the drone: through the whole flight of a level, as
// the autoplay pilot flies it, the drone lies inside the follow camera's view
// with nothing solid between the two, doorways and back walls included.
#include "DemoFixture.h"
#include "DroneInView.h"

namespace {

using demo::DemoEngine;

bool Flying(AutoPilot::Stage s) {
  return s == AutoPilot::Stage::ToObject || s == AutoPilot::Stage::Carry || s == AutoPilot::Stage::Drop;
}

class DroneInView : public ::testing::TestWithParam<int> {};

TEST_P(DroneInView, EveryFrameOfTheFlight) {
  DemoEngine run;
  run.Menu();
  AutoPilot* pilot = run.AddPilot(GetParam());
  ASSERT_NE(pilot, nullptr);
  int flown = 0, hidden = 0;
  std::string first;
  for (int i = 0; i < 20000 && pilot->stage() != AutoPilot::Stage::Done && pilot->stage() != AutoPilot::Stage::Failed;
       ++i) {
    run.Frame();
    if (!Flying(pilot->stage())) continue;
    eng::GameObject* drone = run.engine->world().Find("/Drone");
    ASSERT_NE(drone, nullptr);
    ++flown;
    const std::string why = demo::WhyDroneHidden(drone->transform());
    if (why.empty()) continue;
    if (first.empty()) first = "frame " + std::to_string(flown) + ": " + why;
    ++hidden;
  }
  ASSERT_EQ(pilot->stage(), AutoPilot::Stage::Done) << pilot->failure();
  ASSERT_GT(flown, 100);
  EXPECT_EQ(hidden, 0) << hidden << " of " << flown << " frames; the first at " << first;
}

// Every level: each flies its own way past walls, shelves and doorways.
INSTANTIATE_TEST_SUITE_P(Levels, DroneInView, ::testing::Range(0, 18),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
