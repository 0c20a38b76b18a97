// The room-tour pilot plays the game through the player's controls alone:
// one visit from level 0 plays on through all 24 level numbers, bonus missions
// included, and what it saw earned is what the store holds.
#include "TourFixture.h"
#include "autoplay/TourPilot.h"
#include "roomtour/TourStore.h"
#include "roomtour/kontroller.h"

TEST(TourPilot, OneVisitPlaysEveryLevelToTheEndAndTheStoreHoldsItsStars) {
  TourRun run;
  run.Open("menu");
  eng::GameObject* go = run.engine->world().CreateObject("TourPilot");
  auto* pilot = go->AddComponent<TourPilot>();
  pilot->quitWhenDone = false;
  pilot->replayLevels = false;
  eng::Ref<TourPilot> ref(pilot);
  // The visit takes about nine minutes of game time; the limit is the sum of every level's clock.
  for (int i = 0; i < 100000 && ref.get() && !ref->finished(); ++i) run.Step();
  ASSERT_NE(ref.get(), nullptr);
  ASSERT_TRUE(ref->finished());
  EXPECT_EQ(ref->failure(), "");
  EXPECT_EQ(ref->highestCompleted(), 23);
  ASSERT_EQ(ref->starsSeen().size(), 24u);
  for (const auto& [d, s] : ref->starsSeen()) {
    EXPECT_GE(s, 1) << d;
    EXPECT_EQ(run.Int(tour::StarKey(d)), s) << "level " << d;
  }
  EXPECT_EQ(run.Int("unlvls"), 23);
  EXPECT_EQ(eng::Time::timeScale(), 0.f) << "the game stays frozen on the all-cleared picture";
}

TEST(TourPilot, EveryNormalLevelStartedFromTheMenuIsCompletedAndLeftByThePausePanel) {
  TourRun run;
  // A store where the whole game is open, as after a full visit.
  run.Open("menu", {{"unlvls", 23}});
  eng::GameObject* go = run.engine->world().CreateObject("TourPilot");
  auto* pilot = go->AddComponent<TourPilot>();
  pilot->quitWhenDone = false;
  eng::Ref<TourPilot> ref(pilot);
  // Skip the visit: the plan's replays of the 18 normal levels alone.
  pilot->replayOnly = true;
  for (int i = 0; i < 150000 && ref.get() && !ref->finished(); ++i) run.Step();
  ASSERT_NE(ref.get(), nullptr);
  EXPECT_EQ(ref->failure(), "");
  EXPECT_EQ(ref->jobsDone(), 18u);
  EXPECT_EQ(ref->starsSeen().size(), 18u);
  for (const auto& [d, s] : ref->starsSeen()) {
    EXPECT_FALSE(tour::IsBonus(d));
    EXPECT_EQ(run.Int(tour::StarKey(d)), s) << "level " << d;
  }
  EXPECT_EQ(run.Int("unlvls"), 23) << "never lowered";
}
