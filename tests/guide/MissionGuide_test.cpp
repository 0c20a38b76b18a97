// Guidance and cameras in the real mission scene, run headless: the kitchen
// arrows of level 3, the tutorial's hint zones, the follow camera, the camera
// switch and the slow button.
#include <string>

#include "GuideFixture.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIModule.h"
#include "flight/TimeCam.h"
#include "missions/JustCheckCollision.h"

namespace {

using eng::Vector3;

constexpr const char* kRayOrigin = "/Drone/Megnet/RayCasting Object";

class MissionGuide : public GuideFixture {
 protected:
  void StartMission(int level) {
    eng::Settings::SetInt("LevelSelection", level);
    engine->LoadSceneNow("GamePlayUpDateWorking");
    Frame();
    ASSERT_TRUE(engine->errors().empty()) << engine->errors().front();
  }
  eng::Transform& drone() { return Obj("/Drone")->transform(); }
  // World height of the top surface straight below `above`.
  float TopBelow(Vector3 above) {
    eng::RaycastHit hit;
    EXPECT_TRUE(eng::Physics::Raycast(above, eng::vec3::down, hit, 20.f)) << eng::ToString(above);
    return hit.point.y;
  }
  // Lowers the drone onto the object until the magnet's ray touches it, and picks it up.
  void PickUp(const std::string& objectPath) {
    eng::GameObject* object = Obj(objectPath);
    ASSERT_NE(object, nullptr);
    const Vector3 at = object->transform().position();
    const Vector3 offset = Obj(kRayOrigin)->transform().position() - drone().position();
    drone().SetPosition(Vector3(at.x, TopBelow(at + Vector3(0, 2.5f, 0)) + 0.02f, at.z) - offset);
    Frame();
    ASSERT_EQ(RayCastingForDetect::ObjectPicked, object->name());
  }
  void FlyInto(const std::string& zone) {
    drone().SetPosition(Obj(zone)->transform().position());
    Frame();
  }
  std::string ShownOf(const std::string& group, const std::string& prefix) {
    std::string s;
    for (int i = 1; i <= 5; ++i) s += Shown("/GuideArrows/" + group + "/" + prefix + std::to_string(i)) ? '1' : '0';
    return s;
  }
};

TEST_F(MissionGuide, LevelThreeShowsItsObjectArrowAndItsTargetArrowWithinTwoSecondsOfHoldingTheBox) {
  StartMission(3);
  EXPECT_EQ(eng::Settings::GetInt("ThisIsFake"), 3);
  EXPECT_EQ(ShownOf("ObjectArrows", "ObjectArrow"), "00100");
  EXPECT_EQ(ShownOf("TargetArrows", "TargetArrow"), "00000");
  // The arrow hangs over the box and points down at it.
  const Vector3 box = Obj("/KitchenSetups/Kitchen3/ParentFruitBox")->transform().position();
  eng::Transform& arrow = Obj("/GuideArrows/ObjectArrows/ObjectArrow3")->transform();
  EXPECT_GT(glm::dot(arrow.forward(), glm::normalize(box - arrow.position())), 0.999f);
  EXPECT_GT(arrow.position().y, box.y + 1.f);

  Run(0.7f);  // the checks run at 2 s, 4 s, ...: this pick falls between two
  PickUp("/KitchenSetups/Kitchen3/ParentFruitBox");
  float waited = 0;
  while (!Shown("/GuideArrows/TargetArrows/TargetArrow3") && waited < 3.f) {
    Frame();
    waited += kDt;
  }
  EXPECT_LE(waited, 2.f + 1e-4f);
  EXPECT_EQ(ShownOf("TargetArrows", "TargetArrow"), "00100");
  EXPECT_FALSE(Shown("/GuideArrows/ObjectArrows"));
  // The target arrow points at the box's drop target.
  Frame();
  const Vector3 pad = Obj("/KitchenSetups/Kitchen3/Rect_ParentFruitBox")->transform().position();
  eng::Transform& target = Obj("/GuideArrows/TargetArrows/TargetArrow3")->transform();
  EXPECT_GT(glm::dot(target.forward(), glm::normalize(pad - target.position())), 0.999f);
}

TEST_F(MissionGuide, TutorialHintShowsOnEnteringItsZoneAndHidesFourSecondsLater) {
  StartMission(2);  // a kitchen mission first: its number stays remembered
  StartMission(0);
  EXPECT_EQ(eng::Settings::GetInt("ThisIsFake"), 2);
  EXPECT_EQ(ShownOf("ObjectArrows", "ObjectArrow"), "00000");
  const std::string hints = "/GuideHints/HintCanvas/";
  EXPECT_FALSE(Shown(hints + "CameraHint"));
  const int health = JustCheckCollision::HealthCount;
  FlyInto("/GuideHints/CameraHintZone");
  EXPECT_EQ(JustCheckCollision::HealthCount, health);  // a hint zone is no obstacle
  EXPECT_TRUE(Shown(hints + "CameraHint"));
  EXPECT_TRUE(Shown(hints + "CameraHintMarker"));
  Run(3.9f);
  EXPECT_TRUE(Shown(hints + "CameraHint"));
  Run(0.2f);
  EXPECT_FALSE(Shown(hints + "CameraHint"));
  EXPECT_FALSE(Shown(hints + "CameraHintMarker"));

  // The tutorial's instructions are there in level 0.
  const std::string tutorial = "/KitchenSetups/Kitchen0/GuideTutorial/TutorialCanvas/";
  EXPECT_TRUE(Shown(tutorial + "SteerInstruction"));
  FlyInto("/KitchenSetups/Kitchen0/GuideTutorial/LowerZone");
  EXPECT_TRUE(Shown(tutorial + "SinkInstruction"));
  EXPECT_FALSE(Shown(tutorial + "SteerInstruction"));
}

// Nothing but the drone sets a hint off: the tutorial starts with both hints
// hidden and keeps them so while the drone waits at its start. (Every set-up's
// objects are there in the first frame, before the level's set-up hides the
// others; a body lying in a hint zone would show its hint for four seconds.)
TEST_F(MissionGuide, TutorialStartsWithNoHintShown) {
  StartMission(0);
  const std::string hints = "/GuideHints/HintCanvas/";
  for (int frame = 0; frame < 50; ++frame) {
    for (const char* hint : {"CameraHint", "DropHint", "CameraHintMarker", "DropHintMarker"})
      ASSERT_FALSE(Shown(hints + hint)) << hint << " in frame " << frame;
    Frame();
  }
}

TEST_F(MissionGuide, OutsideTheTutorialNeitherHintsNorInstructionsShow) {
  StartMission(5);
  EXPECT_EQ(ShownOf("ObjectArrows", "ObjectArrow"), "00001");
  FlyInto("/GuideHints/CameraHintZone");
  EXPECT_FALSE(Shown("/GuideHints/HintCanvas/CameraHint"));
  FlyInto("/GuideHints/DropHintZone");
  EXPECT_FALSE(Shown("/GuideHints/HintCanvas/DropHint"));
  EXPECT_FALSE(Shown("/KitchenSetups/Kitchen0/GuideTutorial/TutorialCanvas/SteerInstruction"));
}

TEST_F(MissionGuide, FollowCameraTrailsTheDroneAndTheCameraButtonSwitchesViews) {
  StartMission(7);
  Run(1.5f);
  eng::Transform& cam = Obj("/Main Camera")->transform();
  const Vector3 anchor = Obj("/Drone/CamPos")->transform().position();
  EXPECT_LT(glm::length(cam.position() - anchor), 0.01f);
  const Vector3 aim = drone().position() + Vector3(0, 0.5f, 0);
  EXPECT_GT(glm::dot(cam.forward(), glm::normalize(aim - cam.position())), 0.9999f);
  // The drone moves: the camera follows it.
  drone().SetPosition(drone().position() + Vector3(4, 1, 2));
  Run(1.5f);
  EXPECT_LT(glm::length(cam.position() - Obj("/Drone/CamPos")->transform().position()), 0.01f);

  auto* ui = engine->Get<eng::UIModule>();
  ASSERT_TRUE(ui->Press("/Canvas/CamSwitchButton"));
  Frame();
  EXPECT_FALSE(Shown("/Main Camera"));
  EXPECT_TRUE(Shown("/Drone/Inside Camera"));
  ASSERT_TRUE(ui->Press("/Canvas/CamSwitchButton"));
  Frame();
  EXPECT_TRUE(Shown("/Main Camera"));
  EXPECT_FALSE(Shown("/Drone/Inside Camera"));
}

TEST_F(MissionGuide, HoldingTheSlowButtonSlowsTheMissionUntilLetGo) {
  StartMission(1);
  auto* button = Obj("/Canvas/SlowButton")->GetComponent<eng::Button>();
  const eng::Rect r = button->screenRect();
  ASSERT_GT(r.width, 0.f);
  // Touches count from the bottom of the screen, widgets from the top.
  const float x = r.center().x, y = static_cast<float>(eng::Screen::height()) - r.center().y;
  auto* input = engine->Get<eng::InputModule>();
  input->TouchEvent(0, eng::TouchPhase::Began, x, y);
  Frame();
  EXPECT_FLOAT_EQ(scale(), 0.1f);
  Run(1.f);
  EXPECT_FLOAT_EQ(scale(), 0.1f);
  input->TouchEvent(0, eng::TouchPhase::Ended, x, y);
  Frame();
  EXPECT_FLOAT_EQ(scale(), 0.2f);
  Run(3.f);
  EXPECT_GE(scale(), 1.f);
  EXPECT_FALSE(Obj("/CameraSwitch")->GetComponent<TimeCam>()->timevar);
}

}  // namespace
