// The room-tour drone in flight: its probes by model, being blocked ahead,
// the glide after the last thrust, the fading turn torque, the room rules and
// the camera switch.
#include <cmath>
#include <vector>

#include "PlayFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace {

// The area-0 start, where every drone of these scenes is put when it is made.
constexpr float kX = 67, kY = 12, kZ = 17;

// A wall whose near face is `gap` ahead of the drone's centre, tagged as asked.
std::string WallAhead(float gap, const std::string& tag = "Untagged") {
  return "  - name: Wall\n"
         "    tag: " + tag + "\n"
         "    position: [67, 12, " + std::to_string(kZ + gap + 0.5f) + "]\n"
         "    components:\n"
         "      - {type: BoxCollider, size: [4, 4, 1]}\n";
}

float Speed(kontroller& k) { return glm::length(k.GetComponent<eng::Rigidbody>()->velocity); }

}  // namespace

TEST_F(PlayFixture, ForwardProbeReachesFurtherOnModelFiveAndIgnoresDropTargets) {
  struct Case {
    const char* name;
    float gap;  // from the drone's centre to the wall
    const char* tag;
    bool blocked;
  } cases[] = {
      {"Drone1", 0.75f, "Untagged", true},   // probe 0.5 ahead, 0.3 long: up to 0.8
      {"Drone1", 0.9f, "Untagged", false},
      {"Drone5", 0.9f, "Untagged", true},    // probe 0.5 ahead, 0.5 long: up to 1.0
      {"Drone5", 1.1f, "Untagged", false},
      {"Drone2", 0.95f, "Untagged", true},   // 0.7 ahead, 0.3 long
      {"Drone1", 0.75f, "sutto", false},     // a drop target never blocks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " gap " + std::to_string(c.gap) + " " + c.tag);
    world().UnloadScene();
    Load(DroneScene(c.name, WallAhead(c.gap, c.tag)));
    Step(2);
    kontroller* k = Live();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->can_move, c.blocked);
    EXPECT_EQ(k->Hit.hit, c.blocked || std::string(c.tag) == "sutto");
  }
  EXPECT_GT(Count("This is Red Ray Calling5"), 0);
}

TEST_F(PlayFixture, DroneWithoutDigitDoesNotProbeAndKeepsTheLastResult) {
  Load(DroneScene("Drone", WallAhead(0.6f)));
  Step(3);
  kontroller* k = Live();
  EXPECT_FALSE(k->Hit.hit);
  EXPECT_FALSE(k->can_move);
  EXPECT_EQ(Count("This is Red Ray Calling1"), 0);
}

TEST_F(PlayFixture, BlockedAheadForwardDoesNothingButBackStillPushes) {
  Load(DroneScene("Drone1", WallAhead(0.7f)));
  Step(2);
  kontroller* k = Live();
  ASSERT_TRUE(k->can_move);
  const eng::Vector3 start = k->transform().position();
  Stick(0, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(k->jhukao_mango, 0.f) << "no tilt into a wall";
  EXPECT_NEAR(k->transform().position().z, start.z, 1e-3f) << "no push into a wall";
  EXPECT_EQ(Count("Forword Pressed"), 0);

  Stick(0, -1);
  Step(4);  // still within the probe's reach
  ASSERT_TRUE(k->can_move);
  EXPECT_LT(k->transform().position().z, start.z - 1e-3f) << "backing away acts";
  EXPECT_FLOAT_EQ(k->jhukao_mango, 0.f) << "backing away from a wall keeps the tilt";
}

TEST_F(PlayFixture, ThrustTiltsUpToThePowerAndLevelsOutAfterwards) {
  Load(DroneScene("Drone1", "", 12));
  Step(2);
  kontroller* k = Live();
  Stick(0, 1);
  Run(0.1f);
  const float early = k->jhukao_mango;
  EXPECT_GT(early, 0.f);
  EXPECT_LT(early, 12.f);
  Run(1.f);
  EXPECT_FLOAT_EQ(k->jhukao_mango, 12.f) << "tilt is limited to power_taqat degrees";
  EXPECT_NEAR(k->transform().eulerAngles().x, 12.f, 0.01f);
  Stick(0, 0);
  Run(0.4f);
  EXPECT_FLOAT_EQ(k->jhukao_mango, 0.f) << "back to level at 50 degrees per second";
}

TEST_F(PlayFixture, GlideSlowsEveryFrameAndStopsTwoSecondsAfterTheLastThrust) {
  Load(DroneScene("Drone1"));
  Step(2);
  kontroller* k = Live();
  Stick(0, 1);
  Run(1.f);
  Stick(0, 0);
  Step();  // the last frame with thrust applied is behind us
  float last = Speed(*k);
  ASSERT_GT(last, 1.f);
  for (int frame = 1; frame <= 100; ++frame) {
    Step();
    const float now = Speed(*k);
    EXPECT_LT(now, last) << "slower every frame, frame " << frame;
    if (frame == 50) { EXPECT_GT(now, 0.f) << "still gliding a second on"; }
    last = now;
    if (now == 0) break;
  }
  EXPECT_LT(last, 1e-6f) << "stands still 2 s after the last thrust";
}

TEST_F(PlayFixture, TurnTorqueIsStrongestAtFirstAndGoneAfterOneSecond) {
  Load(DroneScene("Drone1"));
  Step(2);
  kontroller* k = Live();
  auto* body = k->GetComponent<eng::Rigidbody>();
  Stick(1, 0);
  Step();
  EXPECT_NEAR(k->roto_ambb, 1.f - kDt, 1e-4f) << "full torque less one frame's fade in the first frame";
  std::vector<float> gain;  // angular velocity gained per frame
  float spin = body->angularVelocity.y;
  for (int i = 0; i < 60; ++i) {
    Step();
    gain.push_back(body->angularVelocity.y - spin);
    spin = body->angularVelocity.y;
  }
  EXPECT_FLOAT_EQ(k->roto_ambb, 0.f) << "no torque after one second of turning";
  EXPECT_GT(gain.front(), 0.f);
  for (std::size_t i = 1; i < gain.size(); ++i) EXPECT_LT(gain[i], gain.front()) << "frame " << i;
  for (std::size_t i = 52; i < gain.size(); ++i) EXPECT_LE(gain[i], 0.f) << "only drag after a second, frame " << i;
  EXPECT_GT(Count("This is turning Right And Changning Condition"), 50);
  // Released for a frame and pressed again: full torque again.
  Stick(0, 0);
  Step();
  EXPECT_FLOAT_EQ(k->roto_ambb, 1.f);
  Stick(1, 0);
  Step();
  EXPECT_NEAR(k->roto_ambb, 1.f - kDt, 1e-4f);
}

TEST_F(PlayFixture, RoomRulesTakeTheFirstMatchAndKeepThePreviousRoomOnTheLines) {
  struct Case {
    float x, z;
    const char* previous;
    const char* room;
  } cases[] = {
      {70, 20, "lobby", "lounge"},  {60, 35, "lounge", "room2"}, {75, 40, "lounge", "lobby"},
      {95, 20, "lounge", "room1"},  {67.5f, 35, "room2", "room2"}, {67.5f, 35, "lobby", "lobby"},
      {86.5f, 20, "room1", "room1"}, {80, 31, "lobby", "lobby"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kontroller::RoomAt(c.x, c.z, c.previous), c.room) << c.x << ", " << c.z << " from " << c.previous;

  // In play: placed on the x = 67.5 line in the north, the drone keeps the room it was in.
  Load(DroneScene("Drone1"));
  Step(2);
  kontroller* k = Live();
  k->pos_handle = "room2";
  k->transform().SetPosition({67.5f, kY, 35});
  Step();
  EXPECT_EQ(k->pos_handle, "room2");
  k->transform().SetPosition({67.6f, kY, 35});
  Step();
  EXPECT_EQ(k->pos_handle, "lobby");
}
