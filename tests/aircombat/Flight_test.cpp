// The flight model: speed and its relaxation, the throttle, the control
// rates and their bounds, simple control's levelling, and the autopilot.
#include <cmath>

#include "AirFixture.h"
#include "aircombat/AutoFire.h"
#include "aircombat/FlightSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace {

// An angle read back in [0, 360) as -180 to 180.
float Signed(float deg) { return deg > 180.f ? deg - 360.f : deg; }

// Gravity is off so that nothing outside the flight model bends the velocity the tests read back.
// No position or rotation is set, so the plane starts at the origin with its nose along +z.
const char* kPlane = R"(objects:
  - name: Plane
    components:
      - type: Rigidbody
        useGravity: false
      - type: FlightSystem
      - type: WeaponController
      - type: DamageManager
)";

class Flight : public AirFixture {
 protected:
  // One frame runs before each test body, so the references to other parts are filled in and a
  // first flight step has already set the velocity.
  void SetUp() override {
    Load(kPlane);
    Frame();
  }
  FlightSystem& flight() { return Comp<FlightSystem>("/Plane"); }
  eng::Rigidbody& body() { return Comp<eng::Rigidbody>("/Plane"); }
  eng::Transform& plane() { return Obj("/Plane")->transform(); }
  // Frames in which the controller feeds the same commands.
  void Fly(float seconds, eng::Vector2 axis, float turn, float throttle) {
    // Adding 0.5 rounds to the nearest step count. The cast alone would cut a quotient such as
    // 9.9999 down to 9, and a run of 0.2 s must be exactly 10 steps.
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) {
      // The frame comes before the commands, so each step flies on the commands of the pass before
      // it, and the last commands are still unflown when the loop ends.
      Frame();
      flight().AxisControl(axis);
      flight().TurnControl(turn);
      flight().SpeedUp(throttle);
    }
  }
};

TEST_F(Flight, StartsWithItsPartsAndTheBodysMass) {
  EXPECT_FLOAT_EQ(body().mass, 30.f);
  EXPECT_NE(flight().WeaponControl.get(), nullptr);
  EXPECT_NE(flight().DamageManage.get(), nullptr);
}

TEST_F(Flight, WithNoInputTheSpeedSettlesAtTwiceTheCruiseSpeedAndTheRatesDecay) {
  flight().roll = 5;
  flight().pitch = 2;
  flight().yaw = 1;
  EXPECT_NEAR(glm::length(body().velocity), 60.f, 1.f) << "a new aircraft flies at Speed + 10";
  // MoveSpeed closes in on Speed (50) by the fraction kDt each step. Thirty seconds leave
  // practically nothing of the gap, so the total becomes 50 + 50 = 100.
  Fly(30.f, {0, 0}, 0, 0);
  EXPECT_NEAR(glm::length(body().velocity), 100.f, 0.1f);
  EXPECT_NEAR(flight().MoveSpeed, 50.f, 0.1f);
  EXPECT_NEAR(flight().roll, 0.f, 1e-3f);
  EXPECT_NEAR(flight().pitch, 0.f, 1e-3f);
  EXPECT_NEAR(flight().yaw, 0.f, 1e-3f);
}

TEST_F(Flight, FullThrottlePullsTowardsSpeedPlusSpeedMaxAndANegativeOneChangesNothing) {
  const float before = flight().MoveSpeed;
  // No frame runs between the two reads, so the step's own relaxation cannot hide a change made by
  // the call.
  flight().SpeedUp(-1.f);
  EXPECT_EQ(flight().MoveSpeed, before);
  Fly(10.f, {0, 0}, 0, 1);
  // Speed 50 plus SpeedMax 60 caps the total at 110. Relaxation pulls MoveSpeed back towards 50
  // all the while, so it settles short of that cap.
  EXPECT_GT(glm::length(body().velocity), 105.f);
  EXPECT_LT(glm::length(body().velocity), 110.f + 1e-3f);
  // Back to negative throttle: only the step's relaxation lowers it.
  const float high = flight().MoveSpeed;
  Fly(0.2f, {0, 0}, 0, -1);
  EXPECT_LT(flight().MoveSpeed, high);
  // Ten steps each keep 1 - kDt = 0.98 of the gap above 50. If high were 58, the gap of 8 would
  // shrink to 8 * 0.817 = 6.5, giving about 56.5.
  EXPECT_NEAR(flight().MoveSpeed, 50.f + (high - 50.f) * std::pow(1.f - kDt, 10.f), 0.05f);
}

TEST_F(Flight, SimpleControlWidensThePitchBoundForGood) {
  // The command of 5 is cut to the bound before it is scaled. Ten seconds give the pitch rate time
  // to reach its limit, since it approaches gradually.
  Fly(10.f, {0, 5}, 0, 0);
  EXPECT_NEAR(flight().pitch, 2.f, 0.05f) << "command bound 1 times SpeedPitch 2";
  flight().SimpleControl = true;
  Fly(0.1f, {0, 5}, 0, 0);
  flight().SimpleControl = false;
  EXPECT_FLOAT_EQ(flight().LimitAxisControl.y, 2.f);
  Fly(10.f, {0, 5}, 0, 0);
  EXPECT_NEAR(flight().pitch, 4.f, 0.05f) << "the widened bound stays after simple control is off";
  Fly(10.f, {9, 0}, 0, 0);
  EXPECT_NEAR(flight().roll, 6.f, 0.05f);
}

TEST_F(Flight, PitchTurnsTheNoseAndTheVelocityFollowsIt) {
  flight().pitch = 1;  // one degree per step, about x: nose down in a left-handed frame
  Frame();
  const eng::Vector3 f = plane().forward();
  EXPECT_LT(f.y, 0.f);
  // The velocity has to come from the nose as turned in this same step. Lagging by one degree
  // would give a dot product of about 0.99985, which misses the 1e-4 tolerance.
  EXPECT_NEAR(glm::dot(glm::normalize(body().velocity), f), 1.f, 1e-4f);
}

TEST_F(Flight, SimpleControlWithNoFixedAxisLeavesTheOrientationAlone) {
  plane().SetRotation(eng::Euler(20, 30, 40));
  // mainRot gets the same rotation as the transform, so the model's stored orientation and the
  // visible one do not start apart.
  flight().mainRot = plane().rotation();
  flight().SimpleControl = true;
  Run(0.5f);
  EXPECT_LT(eng::Angle(plane().rotation(), eng::Euler(20, 30, 40)), 0.01f);
  // Fixed x and z pull nose and wings back towards level; the heading stays free.
  flight().FixedX = flight().FixedZ = true;
  Run(5.f);
  const eng::Vector3 e = eng::EulerAngles(plane().rotation());
  // The fixed axes are drawn to 1 degree, not to 0, so "level" here means 1.
  EXPECT_NEAR(e.x, 1.f, 0.5f);
  EXPECT_NEAR(e.z, 1.f, 0.5f);
  EXPECT_GT(e.y, 20.f) << "not pulled to 1";
  EXPECT_LT(e.y, 40.f);
}

TEST_F(Flight, BlendedVelocityApproachesTheTargetByFiveStepsAFraction) {
  flight().DirectVelocity = false;
  body().velocity = {0, 0, 0};
  Frame();
  const float target = flight().Speed + flight().MoveSpeed;  // after this step's relaxation: close enough below
  // Starting from rest, one step covers 5 * 0.02 = 0.1 of the way: with a target near 61 the speed
  // is about 6.1. Reading the target after the step shifts this by far less than the 0.5 allowed.
  EXPECT_NEAR(body().velocity.z, 5.f * kDt * target, 0.5f);
  EXPECT_NEAR(body().velocity.x, 0.f, 1e-4f);
}

TEST_F(Flight, AutopilotWithoutAGoalHoldsItsHeading) {
  plane().SetRotation(eng::Euler(0, 45, 0));
  flight().AutoPilot = true;
  // A goal is set off to the side but FollowTarget stays false, so the goal must have no effect.
  flight().PositionTarget = {500, 0, 0};
  Run(2.f);
  EXPECT_LT(eng::Angle(plane().rotation(), eng::Euler(0, 45, 0)), 1e-3f);
  const eng::Vector3 v = glm::normalize(body().velocity);
  EXPECT_NEAR(v.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(v.z, std::sqrt(0.5f), 1e-3f);
}

TEST_F(Flight, AutopilotWithTheGoalStraightAheadAddsNoBank) {
  flight().AutoPilot = true;
  flight().FollowTarget = true;
  // positionTarget and PositionTarget are two separate fields that differ only in the case of
  // their first letter. Both are set so that they agree on the goal.
  flight().positionTarget = {0, 0, 3000};
  flight().PositionTarget = {0, 0, 3000};
  Run(1.f);
  EXPECT_LT(eng::Angle(plane().rotation(), eng::Identity()), 1e-3f);
  EXPECT_NEAR(plane().position().x, 0.f, 1e-3f);
  EXPECT_NEAR(plane().position().y, 0.f, 1e-3f);
}

TEST_F(Flight, AutopilotTurnsTowardsAGoalOnItsSideAndBanksIntoTheTurn) {
  flight().AutoPilot = true;
  flight().FollowTarget = true;
  flight().positionTarget = flight().PositionTarget = {8000, 0, 2000};
  Frame();
  // One step: the blend towards the goal, then a bank of about 10 degrees.
  const eng::Vector3 e = eng::EulerAngles(plane().rotation());
  // The goal lies atan(8000 / 2000), about 76 degrees, to the right. One step may cover only a
  // small part of that.
  EXPECT_GT(e.y, 0.f);
  EXPECT_LT(e.y, 10.f);
  // Euler angles come back in [0, 360), so a bank of -10 reads as 350 and has to pass through
  // Signed before the comparison.
  EXPECT_GT(Signed(e.z), -10.5f);
  EXPECT_LT(Signed(e.z), -5.f) << "banks towards the goal on its right";
  Run(3.f);
  // The direction is taken from where the aircraft is now, since it has moved during the turn. A
  // dot product of 0.999 allows an error of about 2.6 degrees.
  const eng::Vector3 toGoal = glm::normalize(eng::Vector3(8000, 0, 2000) - plane().position());
  EXPECT_GT(glm::dot(plane().forward(), toGoal), 0.999f) << "the nose has come round to the goal";
  Run(7.f);
  EXPECT_LT(std::fabs(Signed(eng::EulerAngles(plane().rotation()).z)), 6.f)
      << "wings nearly level again once the goal is ahead";
}

TEST_F(Flight, WithoutABodyTheStepDoesNothing) {
  Load(R"(objects:
  - name: Glider
    components:
      - type: FlightSystem
        AutoPilot: true
        FollowTarget: true
        PositionTarget: [100, 0, 0]
)");
  Run(0.5f);
  // The autopilot is on with a goal to the side, so a step that ran without a Rigidbody would show
  // up as a turn.
  EXPECT_LT(eng::Angle(Obj("/Glider")->transform().rotation(), eng::Identity()), 1e-6f);
}

TEST_F(Flight, AutoFireOnlyChangesItsOwnFields) {
  Load(R"(objects:
  - name: Cart
    components:
      - type: Rigidbody
        useGravity: false
      - type: AutoFire
      - type: WeponSwitch
)");
  Frame();
  auto& af = Comp<AutoFire>("/Cart");
  EXPECT_NE(af.WeponSwitching.get(), nullptr);
  af.TurnControl(3);
  af.SpeedUp(1);
  // Both values are read after the commands have changed them, and are compared exactly because
  // nothing may touch them during the run.
  const float yaw = af.yaw, speed = af.MoveSpeed;
  Run(1.f);
  EXPECT_EQ(af.yaw, yaw) << "nothing decays without a physics step";
  EXPECT_EQ(af.MoveSpeed, speed);
  EXPECT_EQ(Comp<eng::Rigidbody>("/Cart").velocity, eng::Vector3(0, 0, 0));
}

}  // namespace
