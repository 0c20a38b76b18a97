// The air-combat rules above the flight model: the touch areas, the enemy
// pilot's firing range, break-off and lock delay, the spawner caps, scenery
// and airport collisions, and who scores a kill.
#include <vector>

#include "AirFixture.h"
#include "aircombat/AIController.h"
#include "aircombat/DamageManager.h"
#include "aircombat/DamagePackage.h"
#include "aircombat/EnemySpawner.h"
#include "aircombat/FlightSystem.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/Spawner.h"
#include "aircombat/TouchScreenVal.h"
#include "aircombat/WeaponLauncher.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace {

using eng::TouchPhase;

eng::Touch Finger(int id, float x, float y, TouchPhase phase) {
  eng::Touch t;
  t.fingerId = id;
  t.position = {x, y};
  t.phase = phase;
  return t;
}

// Screen 1280 x 800: the steering area is the left half but its top 100 pixels.
TEST(TouchArea, ALandingFingerGivesNoCommandAndTheNextMoveDoes) {
  TouchScreenVal area({0, 0, 640, 700});
  EXPECT_EQ(area.OnDragDirection(true, {}, 800), eng::Vector2(0, 0)) << "no finger";
  EXPECT_EQ(area.OnDragDirection(true, {Finger(0, 100, 300, TouchPhase::Began)}, 800), eng::Vector2(0, 0));
  // Moved 20 right and 10 up (y up in touch space, down in the result).
  EXPECT_EQ(area.OnDragDirection(true, {Finger(0, 120, 310, TouchPhase::Moved)}, 800), eng::Vector2(20, -10));
  // The anchor trails by half: holding still there reads half the last move.
  EXPECT_EQ(area.OnDragDirection(true, {Finger(0, 120, 310, TouchPhase::Stationary)}, 800), eng::Vector2(10, -5));
  EXPECT_EQ(area.OnDragDirection(true, {Finger(0, 900, 310, TouchPhase::Moved)}, 800), eng::Vector2(0, 0))
      << "a finger outside the area does not steer";
}

TEST(TouchArea, OfTwoFingersTheOneListedLastSteers) {
  TouchScreenVal area({0, 0, 640, 700});
  area.OnDragDirection(true, {Finger(0, 100, 100, TouchPhase::Began), Finger(1, 400, 400, TouchPhase::Began)}, 800);
  eng::Vector2 d = area.OnDragDirection(
      true, {Finger(0, 150, 100, TouchPhase::Moved), Finger(1, 400, 430, TouchPhase::Moved)}, 800);
  // One anchor for the area, left at the last finger to land, (400, 400) with
  // y down. The first finger reads against it and pulls it half way to
  // itself, (275, 550); the last finger's reading against that is the result.
  EXPECT_EQ(d, eng::Vector2(125, -180));
}

TEST(TouchArea, AStillOrLandingFingerPressesAndASlidingOneDoesNot) {
  TouchScreenVal fire({640, 0, 640, 800});
  EXPECT_TRUE(fire.OnTouchPress({Finger(0, 900, 400, TouchPhase::Began)}));
  EXPECT_TRUE(fire.OnTouchPress({Finger(0, 900, 400, TouchPhase::Stationary)}));
  EXPECT_FALSE(fire.OnTouchPress({Finger(0, 910, 400, TouchPhase::Moved)}));
  EXPECT_FALSE(fire.OnTouchPress({Finger(0, 100, 400, TouchPhase::Stationary)})) << "outside the area";
  EXPECT_TRUE(fire.OnTouchPress({Finger(0, 640, 800, TouchPhase::Stationary)})) << "borders count";
}

TEST(TouchArea, TheThrottleStripReadsFromTheLeftEdgeToTheMiddle) {
  TouchScreenVal strip({0, 0, 640, 50});
  strip.OnDragDirection(true, {Finger(0, 320, 20, TouchPhase::Began)}, 800);
  EXPECT_FLOAT_EQ(strip.slideVal.x, 0.5f);
  strip.OnDragDirection(true, {}, 800);
  EXPECT_FLOAT_EQ(strip.slideVal.x, 0.5f) << "the last value is kept after the finger leaves";
}

// A pilot facing +z with one target tagged "Player" far ahead; it locks
// nothing until a test shortens its lock delay.
const char* kDuel = R"(objects:
  - name: Pilot
    components:
      - type: Rigidbody
        useGravity: false
      - type: FlightSystem
        Speed: 0
        MoveSpeed: 0
      - type: WeaponController
        TargetTag: [Player]
      - type: DamageManager
      - type: AIController
        TargetTag: [Player]
        AttackRate: 100
        TimeToLock: 1000
    children:
      - name: Gun
        components:
          - type: WeaponLauncher
            FireRate: 0
            Ammo: 1000
            AmmoMax: 1000
  - name: Target
    tag: Player
    position: [0, 0, 5000]
)";

class Pilot : public AirFixture {
 protected:
  void SetUp() override {
    Load(kDuel);
    Frame();
  }
  AIController& ai() { return Comp<AIController>("/Pilot"); }
  FlightSystem& flight() { return Comp<FlightSystem>("/Pilot"); }
  WeaponLauncher& gun() { return Comp<WeaponLauncher>("/Pilot/Gun"); }
  void Place(float z) { Obj("/Target")->transform().SetPosition({0, 0, z}); }
};

TEST_F(Pilot, FiresAtExactlyTheFiringRangeAndOnlyThrottlesUpBeyondIt) {
  Obj("/Pilot")->transform().SetPosition({0, 0, 0});
  flight().MoveSpeed = 0;
  int ammo = gun().Ammo;
  EXPECT_TRUE(ai().shootTarget({0, 0, 300.01f}));
  EXPECT_GT(flight().MoveSpeed, 0.f) << "out of range: full throttle";
  EXPECT_EQ(gun().Ammo, ammo);
  EXPECT_FALSE(ai().attacking);
  EXPECT_TRUE(ai().shootTarget({0, 0, 300}));
  EXPECT_TRUE(ai().attacking);
  EXPECT_LT(gun().Ammo, ammo) << "in range and in the cone, AttackRate 100: it fires";
  EXPECT_EQ(ai().AIstate, AIState::Patrol) << "no break-off at 300";
}

TEST_F(Pilot, BreaksOffInsideAThirdOfTheRangeInTheSameFrameItFires) {
  int ammo = gun().Ammo;
  EXPECT_TRUE(ai().shootTarget({0, 0, 99}));
  EXPECT_LT(gun().Ammo, ammo);
  EXPECT_EQ(ai().AIstate, AIState::TurnPosition);
  EXPECT_FALSE(ai().attacking);
  for (float c : {ai().directionTurn.x, ai().directionTurn.y, ai().directionTurn.z}) {
    EXPECT_GE(c, -1.f);
    EXPECT_LE(c, 1.f);
  }
  EXPECT_FALSE(ai().shootTarget({0, 200, 0})) << "in range but outside the cone";
}

TEST_F(Pilot, FiresDuringTheLockDelayButLocksOnlyAfterIt) {
  ai().TimeToLock = 5;
  ai().timetolockcount = eng::Time::time();
  Place(250);  // in range, ahead: fired at every frame, never closer than 100
  int ammo = gun().Ammo;
  Run(4.5f);
  EXPECT_EQ(ai().Target.get(), nullptr) << "nothing locked in the first 5 s";
  EXPECT_LT(gun().Ammo, ammo);
  Run(3.f);  // a 19 % chance a frame: locked within 150 frames but for bad luck
  EXPECT_EQ(ai().Target.get(), Obj("/Target"));
  EXPECT_TRUE(flight().FollowTarget);
}

const char* kSpawners = R"(objects:
  - name: Template
  - name: Alive0
    tag: Enemy
  - name: Alive1
    tag: Enemy
  - name: EnemySpawner
    components:
      - type: EnemySpawner
        Objectman: [/Template]
        timeSpawn: 0.1
        enemyCount: 2
  - name: Rock
    tag: Rock
  - name: Spawner
    components:
      - type: Spawner
        Objectman: /Rock
        timeSpawnMax: 0
        enemyCount: 3
)";

TEST_F(AirFixture, SpawnersHoldTheirCaps) {
  Load(kSpawners);
  Run(1.f);
  EXPECT_EQ(eng::FindGameObjectsWithTag("Enemy").size(), 2u) << "two alive of two: nothing spawned";
  eng::Destroy(Obj("/Alive0"));
  Run(0.5f);
  EXPECT_EQ(eng::FindGameObjectsWithTag("Enemy").size(), 2u) << "one spawned to fill the gap, no more";
  // The frame spawner: by then it has spawned its two more rocks, one per 10 frames.
  EXPECT_EQ(eng::FindGameObjectsWithTag("Rock").size(), 3u);
}

TEST_F(AirFixture, TheFrameSpawnerSpawnsEveryTenFramesWhileBelowItsCount) {
  Load(kSpawners);
  auto rocks = [] { return eng::FindGameObjectsWithTag("Rock").size(); };
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(rocks(), 1u);
  Frame();
  EXPECT_EQ(rocks(), 2u);
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(rocks(), 2u);
  Frame();
  EXPECT_EQ(rocks(), 3u);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(rocks(), 3u);
  eng::Vector3 s = eng::FindGameObjectsWithTag("Rock").back()->transform().localScale();
  EXPECT_GE(s.x, 5.f);
  EXPECT_LT(s.x, 20.f);
  EXPECT_FLOAT_EQ(s.y, 1.f);
}

// An aircraft flying at 60 units/s into a block below it.
std::string Crash(const std::string& tag) {
  return R"(objects:
  - name: Game
    components:
      - type: GameManager
      - type: GameUI
  - name: Plane
    tag: Player
    position: [0, 10, 0]
    rotation: [90, 0, 0]
    components:
      - type: Rigidbody
        useGravity: false
        freezeRotation: true
      - type: BoxCollider
        size: [2, 2, 6]
      - type: FlightSystem
      - type: WeaponController
      - type: DamageManager
      - type: FlightOnHit
      - type: PlayerDead
  - name: Block
    tag: )" + tag + R"(
    position: [0, -5, 0]
    scale: [100, 10, 100]
    components:
      - type: BoxCollider
)";
}

TEST_F(AirFixture, ScenerySinksTheAircraftAndEndsTheGameButTheAirportDoesNot) {
  Load(Crash("Airport"));
  Run(1.f);
  ASSERT_NE(Obj("/Plane"), nullptr);
  EXPECT_EQ(Comp<DamageManager>("/Plane").HP, 100);
  EXPECT_EQ(Comp<GameUI>("/Game").Mode, 0);
}

TEST_F(AirFixture, ACrashIntoSceneryEndsTheGame) {
  Load(Crash("Scene"));
  Run(1.f);
  EXPECT_EQ(Obj("/Plane"), nullptr) << "100 damage: down at the first touch";
  EXPECT_EQ(Comp<GameUI>("/Game").Mode, GameUI::kGameOver);
}

const char* kKills = R"(objects:
  - name: Game
    components:
      - type: GameManager
  - name: Player
    components:
      - type: PlayerManager
  - name: Hill
    tag: Scene
  - name: EnemyA
    components:
      - type: DamageManager
        HP: 10
      - type: EnemyDead
  - name: EnemyB
    components:
      - type: DamageManager
        HP: 10
      - type: EnemyDead
)";

TEST_F(AirFixture, OnlyThePlayersKillScores) {
  Load(kKills);
  Frame();
  Obj("/EnemyA")->SendMessage("ApplyDamage", DamagePackage{10, eng::Ref<eng::GameObject>(Obj("/Hill"))});
  GameManager& game = Comp<GameManager>("/Game");
  EXPECT_EQ(game.Score, 0) << "a crash into scenery scores nothing";
  EXPECT_EQ(game.Killed, 0);
  Obj("/EnemyB")->SendMessage("ApplyDamage", DamagePackage{4, eng::Ref<eng::GameObject>(Obj("/Player"))});
  EXPECT_EQ(game.Score, 0) << "hit, not down";
  Obj("/EnemyB")->SendMessage("ApplyDamage", DamagePackage{6, eng::Ref<eng::GameObject>(Obj("/Player"))});
  EXPECT_EQ(game.Score, 250);
  EXPECT_EQ(game.Killed, 1);
}

}  // namespace
