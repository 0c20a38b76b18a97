// Object and target arrows of the kitchen levels, the hint triggers of the
// tutorial level, the instruction triggers and the timed bottle text, each on
// a tiny scene.
#include <string>
#include <vector>

#include "GuideFixture.h"
#include "engine/core/Transform.h"
#include "missions/BottelText.h"
#include "missions/RecArrows.h"
#include "missions/TextCamOn.h"

namespace {

// Five object arrows (shown), five target arrows (hidden), Arow and Rec
// (both shown), and the two arrow components of the kitchen levels.
const char* kArrowScene = R"(
objects:
  - name: Obj1
  - name: Obj2
  - name: Obj3
  - name: Obj4
  - name: Obj5
  - name: Tgt1
    active: false
  - name: Tgt2
    active: false
  - name: Tgt3
    active: false
  - name: Tgt4
    active: false
  - name: Tgt5
    active: false
  - name: Arow
  - name: Rec
  - name: Guide
    components:
      - type: PointingArrows
        PoitingArrowsForGameObjct: [/Obj1, /Obj2, /Obj3, /Obj4, /Obj5]
      - type: RecArrows
        ArrowsObj: [/Obj1, /Obj2, /Obj3, /Obj4, /Obj5]
        ArrowsRec: [/Tgt1, /Tgt2, /Tgt3, /Tgt4, /Tgt5]
        Arow: /Arow
        Rec: /Rec
)";

class Arrows : public GuideFixture {
 protected:
  // One mission of `level`: the scene loaded afresh and its first frame run.
  void StartMission(int level) {
    world().UnloadScene();
    eng::Settings::SetInt("LevelSelection", level);
    Load(kArrowScene);
    Frame();
  }
  // Which of the five arrows of a kind are shown, as "10000".
  std::string ShownOf(const std::string& prefix) {
    std::string s;
    for (int i = 1; i <= 5; ++i) s += Shown("/" + prefix + std::to_string(i)) ? '1' : '0';
    return s;
  }
};

TEST_F(Arrows, KitchenLevelsShowTheirObjectArrowOthersLeaveArrowsAndKeyAlone) {
  struct Case {
    int level;
    int thisIsFake;      // afterwards
    const char* shown;   // object arrows
  };
  const Case cases[] = {
      {0, 2, "11111"}, {1, 1, "10000"}, {3, 3, "00100"}, {5, 5, "00001"}, {6, 2, "11111"}, {17, 2, "11111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    eng::Settings::SetInt("ThisIsFake", 2);  // left by an earlier level-2 mission
    StartMission(c.level);
    EXPECT_EQ(eng::Settings::GetInt("ThisIsFake"), c.thisIsFake);
    EXPECT_EQ(ShownOf("Obj"), c.shown);
    EXPECT_EQ(ShownOf("Tgt"), "00000");
    EXPECT_FALSE(Shown("/Rec"));
    EXPECT_TRUE(Shown("/Arow"));
  }
}

TEST_F(Arrows, TheRememberedKitchenLevelOutlivesMissionsOfOtherLevels) {
  const int missions[] = {3, 0, 7, 5, 0, 12};
  const int remembered[] = {3, 3, 3, 5, 5, 5};
  for (int i = 0; i < 6; ++i) {
    StartMission(missions[i]);
    EXPECT_EQ(eng::Settings::GetInt("ThisIsFake"), remembered[i]) << "mission " << i << " (level " << missions[i] << ")";
  }
}

TEST_F(Arrows, HoldingTheLevelsObjectBringsUpItsTargetArrowAtTheNextTwoSecondTick) {
  StartMission(3);  // fresh store
  EXPECT_EQ(ShownOf("Obj"), "00100");
  RayCastingForDetect::ObjectPicked = "ParentFruitBox";
  Run(1.9f);  // the first check comes 2 s after the start
  EXPECT_EQ(ShownOf("Tgt"), "00000");
  EXPECT_FALSE(Shown("/Rec"));
  Run(0.2f);
  EXPECT_EQ(ShownOf("Tgt"), "00100");
  EXPECT_EQ(ShownOf("Obj"), "00000");
  EXPECT_TRUE(Shown("/Rec"));
  EXPECT_FALSE(Shown("/Arow"));

  // Let go, and the object arrow back by other means: the target arrow stays.
  RayCastingForDetect::ObjectPicked.clear();
  Obj("/Obj3")->SetActive(true);
  Run(4.1f);
  EXPECT_EQ(ShownOf("Tgt"), "00100");
  EXPECT_TRUE(Shown("/Rec"));
}

TEST_F(Arrows, APickLaterInTheMissionIsSeenWithinTwoSeconds) {
  StartMission(2);
  Run(5.3f);  // between ticks
  RayCastingForDetect::ObjectPicked = "ParentKnife";
  int frames = 0;
  while (!Shown("/Tgt2") && frames < 200) { Frame(); ++frames; }
  EXPECT_TRUE(Shown("/Tgt2"));
  EXPECT_LE(frames * kDt, 2.f + 1e-4f);
}

TEST_F(Arrows, OnlyTheRememberedLevelsObjectCounts) {
  struct Case {
    const char* what;
    int before;         // "ThisIsFake" from earlier missions, 0: fresh store
    int level;
    const char* held;
    const char* targets;
  };
  const Case cases[] = {
      {"level 3 holding the glass", 0, 3, "Glass", "00000"},
      {"level 1 holding the glass", 0, 1, "Glass", "10000"},
      {"level 5 holding the plate", 0, 5, "ParentPlate", "00001"},
      {"level 4 holding the juice", 0, 4, "ParentJuice", "00010"},
      {"names match exactly", 0, 4, "parentjuice", "00000"},
      {"level 0 after level 2, its knife", 2, 0, "ParentKnife", "01000"},
      {"level 0 after level 2, its own bottle", 2, 0, "Bottel", "00000"},
      {"level 8 on a fresh store", 0, 8, "ParentMug", "00000"},
      {"level 8 on a fresh store, the glass", 0, 8, "Glass", "00000"},
      {"nothing held", 0, 1, "", "00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Settings::DeleteAll();
    if (c.before) eng::Settings::SetInt("ThisIsFake", c.before);
    StartMission(c.level);
    RayCastingForDetect::ObjectPicked = c.held;
    Run(2.1f);
    EXPECT_EQ(ShownOf("Tgt"), c.targets);
    const bool hit = std::string(c.targets) != "00000";
    EXPECT_EQ(Shown("/Rec"), hit);
    EXPECT_EQ(Shown("/Arow"), !hit);
  }
}

TEST(RecArrowsObjects, FollowTheKitchenLevels) {
  EXPECT_EQ(RecArrows::GuidedObject(0), nullptr);
  EXPECT_STREQ(RecArrows::GuidedObject(1), "Glass");
  EXPECT_STREQ(RecArrows::GuidedObject(2), "ParentKnife");
  EXPECT_STREQ(RecArrows::GuidedObject(3), "ParentFruitBox");
  EXPECT_STREQ(RecArrows::GuidedObject(4), "ParentJuice");
  EXPECT_STREQ(RecArrows::GuidedObject(5), "ParentPlate");
  EXPECT_EQ(RecArrows::GuidedObject(6), nullptr);
  EXPECT_EQ(RecArrows::GuidedObject(-1), nullptr);
}

// --- trigger volumes -----------------------------------------------------------

// A drone-like flyer (a body with a trigger box, as the mission's drone has)
// far from a trigger volume that carries `components`.
std::string TriggerScene(const std::string& components, const std::string& extra) {
  return R"(
objects:
  - name: Flyer
    position: [20, 0, 0]
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        isTrigger: true
        size: [0.5, 0.5, 0.5]
  - name: Zone
    scale: [2, 2, 2]
    components:
      - type: BoxCollider
        isTrigger: true
)" + components + extra;
}

class Hints : public GuideFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void LoadHint(int level) {
    eng::Settings::SetInt("LevelSelection", level);
    Load(TriggerScene(std::string("      - type: ") + GetParam() +
                          "\n        textforcam: /HintText\n        animation: /HintAnim\n",
                      "  - name: HintText\n  - name: HintAnim\n"));
    hint = dynamic_cast<TextCamOn*>(Obj("/Zone")->GetComponentByName(GetParam()));
    ASSERT_NE(hint, nullptr);
    Frame();
  }
  void FlyIn() { Obj("/Flyer")->transform().SetPosition({0, 0, 0}); }
  void FlyOut() { Obj("/Flyer")->transform().SetPosition({20, 0, 0}); }
  bool HintShown() { return Shown("/HintText") && Shown("/HintAnim"); }
  bool HintHidden() { return !Shown("/HintText") && !Shown("/HintAnim"); }
  TextCamOn* hint = nullptr;
};

TEST_P(Hints, InTheTutorialEnteringShowsTheHintForFourSeconds) {
  eng::Settings::SetInt("ThisIsFake", 2);  // an earlier level-2 mission makes no difference
  LoadHint(0);
  EXPECT_TRUE(HintHidden());
  FlyIn();
  Frame();
  EXPECT_TRUE(HintShown());
  Run(3.9f);
  EXPECT_TRUE(HintShown());
  Run(0.2f);
  EXPECT_TRUE(HintHidden());
  // Staying inside does not bring it back; flying out and in again does.
  Run(1.f);
  EXPECT_TRUE(HintHidden());
  FlyOut();
  Run(0.1f);
  FlyIn();
  Frame();
  EXPECT_TRUE(HintShown());
}

TEST_P(Hints, OutsideTheTutorialTheHintIsHiddenInTheFrameOfEntry) {
  for (int level : {5, 1, 13}) {
    SCOPED_TRACE(level);
    world().UnloadScene();
    LoadHint(level);
    Obj("/HintText")->SetActive(true);  // shown by anything else: hidden next frame
    Frame();
    EXPECT_TRUE(HintHidden());
    FlyIn();
    Frame();
    EXPECT_TRUE(hint->IsInvoking("OffThisText"));  // the entry was seen
    EXPECT_TRUE(HintHidden());
  }
}

INSTANTIATE_TEST_SUITE_P(BothHintTriggers, Hints, ::testing::Values("TextCamOn", "DropTriger"));

TEST_F(GuideFixture, InstructionTriggersHideAtStartAndShowOnEntry) {
  Load(TriggerScene(R"(      - type: TutorialSc
        Instr: [/I0, /I1, /I2, /I3]
      - type: TutorialSc2
        INss: [/N0]
)",
                    "  - name: I0\n  - name: I1\n  - name: I2\n  - name: I3\n  - name: N0\n"));
  Frame();
  EXPECT_FALSE(Shown("/I0"));
  EXPECT_FALSE(Shown("/I1"));
  EXPECT_TRUE(Shown("/I2"));
  EXPECT_TRUE(Shown("/I3"));
  EXPECT_FALSE(Shown("/N0"));
  Obj("/Flyer")->transform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_TRUE(Shown("/I0"));
  EXPECT_TRUE(Shown("/I1"));
  EXPECT_FALSE(Shown("/I2"));
  EXPECT_FALSE(Shown("/I3"));
  EXPECT_TRUE(Shown("/N0"));
}

TEST_F(GuideFixture, BottleTextShowsFromThreeToFiveSecondsAfterEachShowing) {
  Load(R"(
objects:
  - name: Bottle
    active: false
    components:
      - type: BottelText
        AllText: /Text
  - name: Text
    active: false
)");
  Frame();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    Obj("/Bottle")->SetActive(true);
    Run(2.9f);
    EXPECT_FALSE(Shown("/Text"));
    Run(0.2f);
    EXPECT_TRUE(Shown("/Text"));
    Run(1.8f);
    EXPECT_TRUE(Shown("/Text"));
    Run(0.2f);
    EXPECT_FALSE(Shown("/Text"));
    Obj("/Bottle")->SetActive(false);
    Run(1.f);
  }
}

}  // namespace
