// The follow camera, the camera switch, slow motion on the camera button and
// the look-at helpers, each on a tiny scene.
#include <string>
#include <vector>

#include "GuideFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "flight/HoverFollowCam.h"
#include "flight/SwitchingCamera.h"
#include "flight/TimeCam.h"

namespace {

using eng::Vector3;

// Compares axis by axis, so eps bounds each component and not the distance between the points. An
// eps of 0 demands equal values, which the tests use to show that the camera did not move at all.
void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what << " " << eng::ToString(a) << " vs " << eng::ToString(b);
  EXPECT_NEAR(a.y, b.y, eps) << what << " " << eng::ToString(a) << " vs " << eng::ToString(b);
  EXPECT_NEAR(a.z, b.z, eps) << what << " " << eng::ToString(a) << " vs " << eng::ToString(b);
}

// A drone at the origin, an anchor with one child, the camera 10 units from
// the anchor along (0.6, 0, 0.8) and 10 from the child along (0, -0.6, 0.8).
std::string FollowScene(const std::string& mode, bool anchorHasChild = true) {
  // The scene text is put together in order: the child's lines must follow the Anchor entry
  // directly, because their indentation nests them under it, and the mode ends the last line of
  // the Cam entry.
  std::string y = R"(
objects:
  - name: Drone
    position: [1, 0.5, 2]
  - name: Anchor
    position: [0, 2, -10]
)";
  if (anchorHasChild) y += "    children:\n      - name: Child\n        position: [6, 6, 0]\n";
  y += R"(  - name: Cam
    position: [6, 2, -2]
    components:
      - type: Camera
      - type: HoverFollowCam
        player: /Drone
        camPos: /Anchor
        thisCameraMode: )" + mode + "\n";
  return y;
}

class FollowCam : public GuideFixture {
 protected:
  // Looked up again at each call, so it still finds the right camera after a test has unloaded one
  // scene and loaded the next.
  eng::Transform& cam() { return Obj("/Cam")->transform(); }
  // The camera's forward axis points a little above the drone.
  void ExpectAimedAtDrone() {
    const Vector3 drone = Obj("/Drone")->transform().position();
    // Uses the positions as they are now, so call it after the frame under test. With the camera
    // still at (6, 2, -2) and the drone at (1, 0.5, 2), the aim point is (1, 3.5, 2) and the
    // direction is (-5, 1.5, 4) normalized.
    const Vector3 want = glm::normalize(drone + Vector3(0, 3, 0) - cam().position());
    ExpectNear(cam().forward(), want, 1e-4f, "forward");
  }
};

struct ModeCase {
  const char* mode;
  bool moves;
  Vector3 goal;  // where it heads, when it moves
};

TEST_F(FollowCam, OneStepClosesSixteenPercentOfTheGapInEachMode) {
  const ModeCase cases[] = {
      {"normalMode", true, {0, 2, -10}},   // the anchor itself
      {"targetMode", true, {6, 8, -10}},   // the anchor's first child
      {"aimMode", false, {}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // Every mode starts from a fresh scene with the camera back at (6, 2, -2); the distances below
    // hold only for a first step from there.
    engine->world().UnloadScene();
    Load(FollowScene(c.mode));
    const Vector3 start = cam().position();
    Frame();  // exactly one physics step of 0.02 s
    if (c.moves) {
      // For the anchor the gap is (6, 0, 8), for the child (0, -6, 8), both 10 long. Closing 16
      // percent of it leaves 10 * 0.84 = 8.4.
      EXPECT_NEAR(glm::length(start - c.goal), 10.f, 1e-4f);
      EXPECT_NEAR(glm::length(cam().position() - c.goal), 8.4f, 1e-4f);
      // Straight along the line to the goal.
      ExpectNear(glm::normalize(cam().position() - c.goal), glm::normalize(start - c.goal), 1e-5f, "direction");
    } else {
      ExpectNear(cam().position(), start, 0.f, "position");
    }
    ExpectAimedAtDrone();
  }
}

TEST_F(FollowCam, AimFollowsTheDroneEveryFrameWhileThePositionWaitsForAStep) {
  Load(FollowScene("normalMode"));
  Frame();
  const Vector3 held = cam().position();
  Obj("/Drone")->transform().SetPosition({-4, 1, 3});
  Frame(0.005f);  // too short for a physics step
  ExpectNear(cam().position(), held, 0.f, "position between steps");
  ExpectAimedAtDrone();
  // The 0.005 s left over from the frame before and these 0.015 s add up to one 0.02 s step, so
  // the camera moves again.
  Frame(0.015f);  // completes the next step
  EXPECT_LT(glm::length(cam().position() - Vector3(0, 2, -10)), glm::length(held - Vector3(0, 2, -10)));
}

TEST_F(FollowCam, TargetModeWithoutAChildStaysWhereItIs) {
  Load(FollowScene("targetMode", /*anchorHasChild=*/false));
  const Vector3 start = cam().position();
  // Long enough for about ten physics steps, so a move towards a wrong fallback goal would show.
  Run(0.2f);
  ExpectNear(cam().position(), start, 0.f, "position");
  ExpectAimedAtDrone();
}

// --- camera switch ---------------------------------------------------------

class CameraSwitch : public GuideFixture {
 protected:
  // The scene asks for InsideCam 1 on purpose: the first frame run here must put it back to 0, and
  // the tests start from that state.
  void SetUp() override {
    Load(R"(
objects:
  - name: Cam0
    tag: MainCamera
    components:
      - type: Camera
  - name: Cam1
    active: false
    components:
      - type: Camera
  - name: Switch
    components:
      - type: SwitchingCamera
        CamInside: [/Cam0, /Cam1]
        InsideCam: 1
)");
    sw = Obj("/Switch")->GetComponent<SwitchingCamera>();
    ASSERT_NE(sw, nullptr);
    Frame();
  }
  SwitchingCamera* sw = nullptr;
};

TEST_F(CameraSwitch, StartsOnCameraZeroAndEachPressTakesTheOther) {
  EXPECT_EQ(sw->InsideCam, 0);  // whatever the scene set
  EXPECT_TRUE(Shown("/Cam0"));
  EXPECT_FALSE(Shown("/Cam1"));
  const int shownAfter[] = {1, 0, 1, 0};
  for (int press = 0; press < 4; ++press) {
    // The press changes InsideCam; a frame is run before checking which camera is active, so the
    // switch has had its update by then.
    sw->SwitchCamInSide();
    Frame();
    const int want = shownAfter[press];
    EXPECT_EQ(sw->InsideCam, want) << "press " << press + 1;
    EXPECT_EQ(Shown("/Cam0"), want == 0) << "press " << press + 1;
    EXPECT_EQ(Shown("/Cam1"), want == 1) << "press " << press + 1;
  }
}

TEST_F(CameraSwitch, AValueOtherThanZeroOrOneLeavesBothCamerasAlone) {
  // Both cameras are on at this point, Cam0 from SetUp and Cam1 by hand. If 7 were treated as
  // either camera, one of them would be switched off.
  sw->InsideCam = 7;
  Obj("/Cam1")->SetActive(true);
  Run(0.1f);
  EXPECT_TRUE(Shown("/Cam0"));
  EXPECT_TRUE(Shown("/Cam1"));
}

// --- slow motion -------------------------------------------------------------

class SlowMotion : public GuideFixture {
 protected:
  void SetUp() override {
    // Set before loading, so a scale of 1 after the first frame can only come from the component
    // starting up, not from the clock's earlier state.
    engine->clock().timeScale = 0;  // as a paused scene may leave it
    Load("objects:\n  - name: Slow\n    components:\n      - type: TimeCam\n");
    tc = Obj("/Slow")->GetComponent<TimeCam>();
    ASSERT_NE(tc, nullptr);
    Frame();
  }
  TimeCam* tc = nullptr;
};

TEST_F(SlowMotion, StartRunsAtNormalSpeed) { EXPECT_EQ(scale(), 1.f); }

TEST_F(SlowMotion, HeldRunsAtATenthAndReleaseClimbsFromPointTwoToOneInAboutTwoPointSevenSeconds) {
  tc->CamBtnPress();
  Run(1.f);
  EXPECT_FLOAT_EQ(scale(), 0.1f);
  // The frame time that scripts see is scaled as well, which is why the ramp below starts slowly
  // and speeds up as the scale grows.
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.1f * kDt);
  EXPECT_FALSE(tc->timevar);

  tc->CamBtnUp();
  EXPECT_FLOAT_EQ(scale(), 0.2f);
  EXPECT_TRUE(tc->timevar);
  int frames = 0;
  float last = scale();
  // With 0.02 s frames each pass multiplies the scale by 1 + 0.02 * 0.6 = 1.012. Going from 0.2 to
  // 1 takes ln 5 / ln 1.012, about 135 frames or 2.7 s. The limit of 1000 keeps a ramp that never
  // ends from hanging the test.
  while (tc->timevar && frames < 1000) {
    Frame();
    ++frames;
    // Each frame adds the scaled frame time times 0.6.
    EXPECT_NEAR(scale(), last + kDt * last * 0.6f, 1e-5f) << "frame " << frames;
    last = scale();
  }
  EXPECT_GE(scale(), 1.f);
  // The last addition starts from a scale below 1, so it adds less than kDt * 0.6; the factor 1.02
  // leaves a little room for rounding.
  EXPECT_LT(scale(), 1.f + kDt * 0.6f * 1.02f);
  EXPECT_NEAR(frames * kDt, 2.7f, 0.1f);
  // Once over, the small overshoot stays.
  Run(0.5f);
  EXPECT_EQ(scale(), last);
}

// Release turns the ramp on even when there is nothing to climb. Its first frame adds kDt * 0.6 to
// 1 and then finds the scale at or above 1, so the ramp stops with that overshoot kept.
TEST_F(SlowMotion, ReleaseAtOrAboveNormalSpeedSetsExactlyOneAndTheRampEndsAtItsFirstFrame) {
  for (float before : {1.f, 1.5f}) {
    SCOPED_TRACE(before);
    engine->clock().timeScale = before;
    tc->CamBtnUp();
    EXPECT_EQ(scale(), 1.f);
    EXPECT_TRUE(tc->timevar);
    Frame();
    EXPECT_FALSE(tc->timevar);
    EXPECT_FLOAT_EQ(scale(), 1.f + kDt * 0.6f);
  }
}

TEST_F(SlowMotion, PressDuringTheRampSlowsDownButTheRampGoesOn) {
  tc->CamBtnPress();
  tc->CamBtnUp();
  Run(0.5f);
  // A press sets the scale but does not clear timevar, so the ramp already under way climbs again
  // from 0.1 in the next frame, even though the button is down.
  tc->CamBtnPress();
  EXPECT_FLOAT_EQ(scale(), 0.1f);
  Frame();
  EXPECT_FLOAT_EQ(scale(), 0.1f + kDt * 0.1f * 0.6f);
  EXPECT_TRUE(tc->timevar);
  // Paused, the ramp adds nothing; resumed, it goes on.
  engine->clock().timeScale = 0;
  Run(0.5f);
  EXPECT_EQ(scale(), 0.f);
  EXPECT_TRUE(tc->timevar);
}

// The camera button's pointer-down and pointer-up handlers, pressed by a finger.
TEST_F(GuideFixture, CameraButtonHeldByAFingerSlowsTheGameUntilLetGo) {
  Load(R"(
objects:
  - name: Slow
    components:
      - type: TimeCam
  - name: Canvas
    components:
      - type: Canvas
    children:
      - name: CamButton
        components:
          - type: UIRect
            sizeDelta: [200, 200]
          - type: Image
          - type: Button
            onPointerDown:
              - {target: /Slow, component: TimeCam, method: CamBtnPress}
            onPointerUp:
              - {target: /Slow, component: TimeCam, method: CamBtnUp}
)");
  Frame();
  auto* button = Obj("/Canvas/CamButton")->GetComponent<eng::Button>();
  const eng::Vector2 at = button->screenRect().center();
  auto* input = engine->Get<eng::InputModule>();
  ASSERT_NE(input, nullptr);
  // The touch is only handed in here; the button's handlers run during the next frame, so a
  // Frame() must come before the scale is checked.
  input->TouchEvent(0, eng::TouchPhase::Began, at.x, at.y);
  Frame();
  EXPECT_FLOAT_EQ(scale(), 0.1f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(scale(), 0.1f);
  // One frame later the scale is still exactly 0.2, with no ramp addition yet: the release is
  // handled after TimeCam has had its update for that frame.
  input->TouchEvent(0, eng::TouchPhase::Ended, at.x, at.y);
  Frame();
  EXPECT_FLOAT_EQ(scale(), 0.2f);
  // Longer than the 2.7 s that the climb from 0.2 takes.
  Run(3.f);
  EXPECT_GE(scale(), 1.f);
}

// --- turning towards a target --------------------------------------------------

class TurnsToTarget : public GuideFixture, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(TurnsToTarget, ForwardAxisFollowsTheTargetEveryFrame) {
  // The parameter gives the component type and the name of its target field; both are pasted into
  // the scene text, so they must match the spelling the component is registered with.
  const auto [type, field] = GetParam();
  Load(std::string(R"(
objects:
  - name: Target
    position: [3, 4, 5]
  - name: Pointer
    position: [1, 1, 1]
    components:
      - type: )") + type + "\n        " + field + ": /Target\n");
  eng::Transform& p = Obj("/Pointer")->transform();
  eng::Transform& t = Obj("/Target")->transform();
  // The targets lie ahead, behind and almost straight above the pointer: from (1, 1, 1) the last
  // one is at (0, 8, 0.5), close to the up axis, where a look rotation is most delicate.
  for (Vector3 at : {Vector3(3, 4, 5), Vector3(-2, 1, -7), Vector3(1, 9, 1.5f)}) {
    t.SetPosition(at);
    Frame();
    ExpectNear(p.forward(), glm::normalize(at - p.position()), 1e-4f, eng::ToString(at));
  }
  // The target holds still: the pointer looks again once it is turned away,
  // moved, or turned by a parent that holds it in place.
  auto aims = [&](const char* why) {
    // The expected direction is worked out after the frame from both current positions, so the
    // same check serves for turning, moving and reparenting.
    Frame();
    ExpectNear(p.forward(), glm::normalize(t.position() - p.position()), 1e-4f, why);
  };
  Frame();
  p.SetRotation(eng::Euler(0, 90, 0));
  aims("turned away");
  p.SetPosition({0, -3, 2});
  aims("moved");
  eng::Transform& holder = engine->world().CreateObject("Holder")->transform();
  // The holder is put at the pointer's own position before it becomes the parent. Turning it later
  // then changes the pointer's world rotation but not its place, so a check for movement alone
  // would miss it.
  holder.SetPosition(p.position());
  p.SetParent(&holder);
  aims("held");
  holder.SetRotation(eng::Euler(30, 60, 0));
  aims("held by a turning parent");
}

// The two components name their target field differently, hence the pairs; the same test runs once
// for each.
INSTANTIATE_TEST_SUITE_P(Components, TurnsToTarget,
                         ::testing::Values(std::pair{"LookAt", "target"}, std::pair{"ArrowFollow", "targett"}));

}  // namespace
