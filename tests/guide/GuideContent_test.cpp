// The guidance prefabs as shipped: they load, their references hold inside
// each copy, and the zones, arrows and texts in them work together.
#include <string>

#include "GuideFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace {

// Loads the three guidance prefabs and one movable body into a small scene and checks which
// objects are shown. Each test calls LoadLevel first, then flies the body into zones or sets the
// static held-object name, and lets frames pass before it looks. An object counts as shown only if
// its parents are active too, so hiding a whole group hides what is in it.
class GuideContent : public GuideFixture {
 protected:
  void LoadLevel(int level) {
    // Stored before the scene is loaded, so the prefabs' components find the level already set
    // when they first run.
    eng::Settings::SetInt("LevelSelection", level);
    Load(R"(
objects:
  - prefab: GuideArrows
  - prefab: GuideHints
  - prefab: GuideTutorial
  - name: Flyer
    position: [0, -9, -3]
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        isTrigger: true
        size: [1.2, 0.3, 1.2]
)");
    Frame();
    ASSERT_TRUE(engine->errors().empty()) << engine->errors().front();
  }
  // Puts the flyer in the middle of a zone for one frame.
  void FlyInto(const std::string& zone) {
    // The body has no gravity, so it stays in this zone until the next call; the single frame lets
    // the trigger contact be noticed.
    Obj("/Flyer")->transform().SetPosition(Obj(zone)->transform().position());
    Frame();
  }
  std::string TextOf(const std::string& panel) {
    // A missing Text component gives an empty string, so a not-empty check fails for that as well
    // as for blank text.
    auto* t = Obj(panel + "/Text")->GetComponent<eng::Text>();
    return t ? t->text.get() : std::string();
  }
};

TEST_F(GuideContent, TutorialHintsShowOnTheWayAndGoAfterFourSeconds) {
  LoadLevel(0);
  const std::string hints = "/GuideHints/HintCanvas/";
  for (const char* hint : {"CameraHint", "CameraHintMarker", "DropHint", "DropHintMarker"})
    EXPECT_FALSE(Shown(hints + hint)) << hint;
  EXPECT_FALSE(TextOf(hints + "CameraHint").empty());

  FlyInto("/GuideHints/CameraHintZone");
  EXPECT_TRUE(Shown(hints + "CameraHint"));
  EXPECT_TRUE(Shown(hints + "CameraHintMarker"));
  EXPECT_FALSE(Shown(hints + "DropHint"));
  // 205 frames of 0.02 s, just past four seconds. The flyer is still inside the zone, so the hint
  // goes by time and not by leaving.
  Run(4.1f);
  EXPECT_FALSE(Shown(hints + "CameraHint"));
  EXPECT_FALSE(Shown(hints + "CameraHintMarker"));

  FlyInto("/GuideHints/DropHintZone");
  EXPECT_TRUE(Shown(hints + "DropHint"));
  EXPECT_TRUE(Shown(hints + "DropHintMarker"));
}

TEST_F(GuideContent, InstructionsSwapAroundTheBottleAndTheBottleLineComesAndGoes) {
  LoadLevel(0);
  const std::string c = "/GuideTutorial/TutorialCanvas/";
  EXPECT_TRUE(Shown(c + "SteerInstruction"));
  EXPECT_TRUE(Shown(c + "SteerMarker"));
  EXPECT_FALSE(Shown(c + "SinkInstruction"));
  EXPECT_FALSE(Shown(c + "CarryInstruction"));
  Run(3.2f);
  EXPECT_TRUE(Shown(c + "BottleText"));
  FlyInto("/GuideTutorial/LowerZone");
  EXPECT_TRUE(Shown(c + "SinkInstruction"));
  EXPECT_TRUE(Shown(c + "SinkMarker"));
  EXPECT_FALSE(Shown(c + "SteerInstruction"));
  EXPECT_FALSE(Shown(c + "SteerMarker"));
  FlyInto("/GuideTutorial/CarryZone");
  EXPECT_TRUE(Shown(c + "CarryInstruction"));
  // With the load's frame, the 160 frames above and one for each zone, these 100 bring the scene
  // to 5.26 s.
  Run(2.f);
  EXPECT_FALSE(Shown(c + "BottleText"));
}

TEST_F(GuideContent, KitchenArrowsPointAtTheObjectThenAtItsTarget) {
  LoadLevel(3);
  const std::string a = "/GuideArrows/";
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(Shown(a + "ObjectArrows/ObjectArrow" + std::to_string(i)), i == 3) << i;
    EXPECT_FALSE(Shown(a + "TargetArrows/TargetArrow" + std::to_string(i))) << i;
  }
  // The arrow hangs above the box and points down at it.
  eng::Transform& arrow = Obj(a + "ObjectArrows/ObjectArrow3")->transform();
  const eng::Vector3 toBox = glm::normalize(Obj(a + "Marks/Object3")->transform().position() - arrow.position());
  // A cosine above 0.9999 allows less than one degree of error.
  EXPECT_GT(glm::dot(arrow.forward(), toBox), 0.9999f);
  EXPECT_LT(arrow.forward().y, -0.9f);

  RayCastingForDetect::ObjectPicked = "ParentFruitBox";
  // Together with the load's frame this makes 2.02 s, enough to take in the check at 2 s that
  // notices the picked name.
  Run(2.f);
  EXPECT_FALSE(Shown(a + "ObjectArrows"));
  EXPECT_TRUE(Shown(a + "TargetArrows/TargetArrow3"));
  Frame();  // it turns from its first frame shown
  eng::Transform& target = Obj(a + "TargetArrows/TargetArrow3")->transform();
  const eng::Vector3 toPad = glm::normalize(Obj(a + "Marks/Target3")->transform().position() - target.position());
  EXPECT_GT(glm::dot(target.forward(), toPad), 0.9999f);
}

TEST_F(GuideContent, OtherLevelsShowNoKitchenArrowAndNoHint) {
  LoadLevel(9);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(Shown("/GuideArrows/ObjectArrows/ObjectArrow" + std::to_string(i))) << i;
  FlyInto("/GuideHints/CameraHintZone");
  EXPECT_FALSE(Shown("/GuideHints/HintCanvas/CameraHint"));
}

}  // namespace
