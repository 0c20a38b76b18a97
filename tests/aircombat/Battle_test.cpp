// The air-combat scene played as a player plays it: touches and keys in, the
// display read back. A kill scores 250, a crash ends in the game-over
// screen, Escape pauses and "Resume" resumes.
#include "AirRun.h"
#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/PlayerController.h"
#include "engine/core/Engine.h"

namespace {

GameUI* Display() { return eng::FindObjectOfType<GameUI>(); }

TEST(AirBattle, EscapePausesOnceAndResumeResumes) {
  AirRun run;
  run.Open("AirCombat");
  run.Step(10);
  ASSERT_NE(Display(), nullptr);
  EXPECT_NE(run.Drawn("Kills 0"), nullptr);
  EXPECT_NE(run.Drawn("Score 0"), nullptr);
  EXPECT_NE(run.Drawn("ARMOR 250"), nullptr);
  run.Key(eng::KeyCode::Escape);
  EXPECT_EQ(Display()->Mode, GameUI::kPaused);
  EXPECT_NE(run.Drawn("Pause"), nullptr);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_FALSE(eng::FindObjectOfType<PlayerController>()->Active);
  run.Key(eng::KeyCode::Escape);
  EXPECT_EQ(Display()->Mode, GameUI::kPaused) << "only Resume leaves the pause screen";
  ASSERT_TRUE(run.ClickButton("Resume"));
  EXPECT_EQ(Display()->Mode, GameUI::kPlaying);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(eng::FindObjectOfType<PlayerController>()->Active);
  EXPECT_EQ(run.Drawn("Pause"), nullptr);
}

TEST(AirBattle, DivingIntoTheGroundEndsInTheGameOverScreen) {
  AirRun run;
  run.Open("AirCombat");
  // Away from the airport, whose ground never hurts.
  eng::GameObject* plane = &eng::FindObjectOfType<PlayerController>()->gameObject();
  plane->transform().SetPosition({400, 90, -200});
  run.Step();
  // A finger on the steering half pushed steadily up the screen: nose down.
  run.input->TouchEvent(0, eng::TouchPhase::Began, 320, 300);
  run.Step();
  float y = 300;
  bool over = run.StepUntil(20.f, [&] {
    y += 1.5f;
    if (y < 690) run.input->TouchEvent(0, eng::TouchPhase::Moved, 320, y);
    return Display()->Mode == GameUI::kGameOver;
  });
  ASSERT_TRUE(over);
  run.Step(2);
  EXPECT_NE(run.Drawn("Game Over"), nullptr);
  EXPECT_NE(run.Drawn("Restart"), nullptr);
  EXPECT_NE(run.Drawn("Main menu"), nullptr);
  EXPECT_EQ(eng::FindObjectOfType<PlayerController>(), nullptr) << "the aircraft is gone";
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f) << "the game runs on behind the screen";
}

// The player's aircraft behind an enemy flying the same way, in range and
// straight ahead; the enemy's pilot locks nothing, so it flies straight.
const char* kTail = R"(objects:
  - name: ChaseCamera
    tag: MainCamera
    components:
      - type: Camera
      - type: FlightView
  - name: Game
    components:
      - type: GameManager
      - type: GameUI
  - prefab: AircraftPlayer
    position: [0, 300, 0]
  - prefab: AircraftEnemy
    name: Quarry
    position: [0, 300, 90]
    overrides:
      - component: AIController
        TimeToLock: 1000
)";

TEST(AirBattle, ATouchTimelineShootsDownAnEnemyFor250) {
  AirRun run;
  run.OpenText(kTail);
  run.input->LoadTimeline(std::filesystem::path(DH_TEST_DIR) / "hold_fire.timeline");
  GameManager* game = eng::FindObjectOfType<GameManager>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(run.StepUntil(15.f, [&] { return game->Killed == 1; }));
  EXPECT_EQ(game->Score, 250);
  run.Step();
  EXPECT_NE(run.Drawn("Score 250"), nullptr);
}

}  // namespace
