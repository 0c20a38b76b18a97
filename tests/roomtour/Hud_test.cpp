// The room-tour display: what is drawn, in its order of priority.
#include "TourFixture.h"
#include "engine/ui/Button.h"
#include "roomtour/kontroller.h"

namespace {
kontroller* Drone() { return eng::FindObjectOfType<kontroller>(); }
}  // namespace

TEST(TourHud, ClockReadsMinutesAndSeconds) {
  EXPECT_EQ(kontroller::ClockText(181), "03:01");
  EXPECT_EQ(kontroller::ClockText(45.5f), "00:45");
  EXPECT_EQ(kontroller::ClockText(9.9f), "00:09");
}

TEST(TourHud, TopBarWhilePlayingPausePanelAloneWhilePausedAndResumeGoesOn) {
  TourRun run;
  run.Open("GamePlay01");
  run.Step(80);  // past the intro
  kontroller* k = Drone();
  ASSERT_NE(k, nullptr);
  k->btry = 99.6f;
  k->taem[0] = 181;
  run.Step();
  k->btry = 99.6f;
  EXPECT_TRUE(run.DrawnAt("rt_bgbg", {340, 90, 640, 53}));
  EXPECT_NE(run.Text("remote"), nullptr);
  EXPECT_NE(run.Text("0%"), nullptr) << "an unset health reads 0%";

  eng::Button* pause = nullptr;
  for (auto* b : eng::FindObjectsOfType<eng::Button>())
    if (b->gameObject().name() == "PauseButton") pause = b;
  ASSERT_NE(pause, nullptr);
  for (auto* drone : eng::FindObjectsOfType<kontroller>(true)) drone->puse();
  run.Step();
  EXPECT_TRUE(k->isgp);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_FALSE(run.DrawnAt("rt_bgbg", {340, 90, 640, 53})) << "no top bar while paused";
  EXPECT_TRUE(run.DrawnAt("rt_gp", {330, 210, 620, 380}));
  run.Click({680, 420, 233, 76});
  EXPECT_FALSE(k->isgp);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(run.DrawnAt("rt_bgbg", {340, 90, 640, 53}));
}
