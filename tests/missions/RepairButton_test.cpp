// The free refills are bound to a button of the mission scene: in a
// development run the REPAIR button fills the mission health (the outcome
// monitor's HealthFullForButton) and the contact health (the bump counter's
// HealthIncrease) without an advert; a player's run does not show it.
#include "menu/MenuFixture.h"
#include "missions/JustCheckCollision.h"
#include "missions/OnCollisionShow.h"

namespace {

constexpr const char* kRepair = "/Canvas/RepairButton";

TEST(RepairButton, DevelopmentRunRefillsBothHealthsWithoutAnAdvert) {
  MenuSetup dev;
  dev.development = true;
  MenuRun run(dev);
  eng::Settings::SetInt("LevelSelection", 3);
  run.engine->LoadSceneNow("GamePlayUpDateWorking");
  run.Step();
  JustCheckCollision::HealthCount = 30;
  OnCollisionShow::HealthAmount = 40;
  const auto calls = run.host->calls().size();
  ASSERT_TRUE(run.Click(kRepair));
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  EXPECT_EQ(OnCollisionShow::HealthAmount, 120);
  EXPECT_EQ(run.host->calls().size(), calls) << "no advert asked for";
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

TEST(RepairButton, APlayersRunDoesNotShowIt) {
  MenuRun run;
  eng::Settings::SetInt("LevelSelection", 3);
  run.engine->LoadSceneNow("GamePlayUpDateWorking");
  run.Step();
  ASSERT_NE(run.Obj(kRepair), nullptr);
  EXPECT_FALSE(run.Shown(kRepair));
  EXPECT_FALSE(run.Click(kRepair));
}

}  // namespace
