// The outcome monitor's three branches, the failure trigger and the end
// panels' buttons.
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "missions/MissionCompleteScript.h"
#include "missions/MissionFaileCoding.h"
#include "missions/TimeScaleMissionFale.h"

namespace {

// Only the monitor, the end buttons and the failure trigger are present. No component here drains
// the battery, runs the countdown or deals damage, so the values a test sets stay put. The trigger
// sits at x = 20, away from the dropped object at the origin.
const char* kOutcomeScene = R"(objects:
  - name: Ui
    children:
      - name: Fail
      - name: Win
      - name: P2
      - name: P3
      - name: P4
      - name: P5
      - name: P6
      - name: P7
      - name: P8
  - name: Monitor
    components:
      - type: TimeScaleMissionFale
        TwoObject: [/Ui/Fail, /Ui/Win, /Ui/P2, /Ui/P3, /Ui/P4, /Ui/P5, /Ui/P6, /Ui/P7, /Ui/P8]
      - type: MissionCompleteScript
  - name: FailureTrigger
    position: [20, 0, 0]
    scale: [4, 1, 4]
    components:
      - type: BoxCollider
        isTrigger: true
      - type: MissionFaileCoding
  - name: Dropped
    tag: ThisObj
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        size: [0.2, 0.2, 0.2]
)";

// The four values the monitor decides by, in the order in which Set writes them: score, time left,
// mission health and battery.
struct Limits {
  int S;
  float T;
  int H;
  float B;
};
// Nothing delivered and nothing used up, so none of the monitor's branches applies.
constexpr Limits kPlaying{0, 100.f, 100, 100.f};

class Outcome : public RulesFixture {
 protected:
  void SetUp() override { Begin(); }
  // A fresh mission in the playing state, past its start step.
  void Begin() {
    LoadMission(kOutcomeScene);
    // Set between the load and the first frame, so the monitor never sees values left by an
    // earlier mission. Clearing the log afterwards makes later counts start from zero.
    Set(kPlaying);
    Frame();
    eng::Log::ClearCapture();
  }
  // Writes static members of four rule classes. They outlive a scene load, which is why Begin sets
  // them each time.
  static void Set(const Limits& l) {
    _RectScript::score = l.S;
    TimeDownTime::m_leftTime = l.T;
    JustCheckCollision::HealthCount = l.H;
    BettryScripts::BettryAmount = l.B;
  }
  // Shown entries of TwoObject as a string of 0/1, entry 0 first.
  std::string Panels() {
    // For example, "100110000" means the fail panel and entries 3 and 4 are shown.
    std::string s;
    for (const char* n : {"Fail", "Win", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}) s += Shown(std::string("/Ui/") + n) ? '1' : '0';
    return s;
  }
  MissionFaileCoding& trigger() { return *Comp<MissionFaileCoding>("/FailureTrigger"); }
  MissionCompleteScript& winButtons() { return *Comp<MissionCompleteScript>("/Monitor"); }
  // The dropped object falls into the failure trigger.
  void DropIntoTrigger() {
    // One frame is enough for the contact to be reported. The object stays in the volume
    // afterwards.
    Obj("/Dropped")->transform().SetPosition({20, 0, 0});
    Frame();
  }
};

TEST_F(Outcome, StartHidesBothEndPanelsAndClearsAReportedFailure) {
  Obj("/Ui/Fail")->SetActive(true);
  Obj("/Ui/Win")->SetActive(true);
  MissionFaileCoding::Fail = true;
  engine->LoadSceneNow("GamePlayUpDateWorking");
  // Raised again after the load, so that only the start step inside Frame can be what clears it.
  MissionFaileCoding::Fail = true;
  Set(kPlaying);
  Frame();
  EXPECT_EQ(Panels(), "001111111");
  EXPECT_FALSE(MissionFaileCoding::Fail);
  EXPECT_FALSE(Comp<TimeScaleMissionFale>("/Monitor")->isShown);
}

// One row sets the limits and the reported flag, and names the panels and log lines expected. A
// null line means the monitor must stay silent.
struct BranchCase {
  const char* what;
  Limits limits;
  bool fail;
  const char* panels;  // after three frames
  const char* line;    // logged every frame, or nullptr
  const char* advertLine;
};

TEST_F(Outcome, BranchesInOrder) {
  const char* kFailLine = "InUpdate Mission fail";
  const char* kWinLine = "InUpdate Mission Comp";
  const char* kReported = "your Mission have been failed But panel is Not On";
  // A delivery wins over a reported failure, and a limit that has run out comes before the report.
  // The limits differ at zero: time must drop below 0, while health and battery already count as
  // gone at 0. A delivery with time, health and battery all gone matches no branch, but some
  // battery left is enough for the win.
  const BranchCase cases[] = {
      {"time just out", {0, -0.01f, 60, 40.f}, false, "100110000", kFailLine, "展示"},
      {"time exactly 0", {0, 0.f, 100, 100.f}, false, "001111111", nullptr, nullptr},
      {"health 0", {0, 10.f, 0, 50.f}, false, "100110000", kFailLine, "展示"},
      {"health 1", {0, 10.f, 1, 50.f}, false, "001111111", nullptr, nullptr},
      {"battery 0", {0, 10.f, 50, 0.f}, false, "100110000", kFailLine, "展示"},
      {"battery below 0", {0, 10.f, 50, -0.1f}, false, "100110000", kFailLine, "展示"},
      {"delivered", {1, 10.f, 100, 100.f}, false, "010110000", kWinLine, "胜利"},
      {"delivered, battery left", {1, -1.f, 0, 50.f}, false, "010110000", kWinLine, "胜利"},
      {"delivered, all gone", {1, -1.f, 0, 0.f}, false, "001111111", nullptr, nullptr},
      {"two delivered", {2, 10.f, 100, 100.f}, false, "010110000", kWinLine, "胜利"},
      // Entry 5 stays in the reported-failure branch.
      {"reported", {0, 10.f, 100, 100.f}, true, "100111000", kReported, "展示"},
      {"reported but delivered", {1, 10.f, 100, 100.f}, true, "010110000", kWinLine, "胜利"},
      {"reported and out of time", {0, -1.f, 100, 100.f}, true, "100110000", kFailLine, "展示"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new mission for each row, because shown panels stay up and the advert is asked for once
    // per mission.
    Begin();
    // The host's call list runs on through the rows, so the checks use the difference.
    const int adverts = HostCalls("ChaPing");
    Set(c.limits);
    MissionFaileCoding::Fail = c.fail;
    // Three frames, to tell a line logged every frame from one logged once.
    Run(0.06f);
    EXPECT_EQ(Panels(), c.panels);
    if (c.line) {
      EXPECT_EQ(Count(c.line), 3);
      EXPECT_EQ(Count(c.advertLine), 1);
      EXPECT_EQ(HostCalls("ChaPing"), adverts + 1) << "one interstitial per mission";
    } else {
      EXPECT_EQ(eng::Log::captured().size(), 0u);
      EXPECT_EQ(HostCalls("ChaPing"), adverts);
    }
  }
}

TEST_F(Outcome, AWinIsFinalAndItsPanelStays) {
  Set({1, 10.f, 100, 100.f});
  Frame();
  EXPECT_EQ(Panels(), "010110000");
  // These limits match no branch, as the table above shows, so the win panel stays simply because
  // nothing takes it down.
  Set({1, -1.f, 0, 0.f});
  eng::Log::ClearCapture();
  Run(0.1f);
  EXPECT_EQ(Panels(), "010110000");
  EXPECT_FALSE(Logged("InUpdate Mission fail"));
  EXPECT_FALSE(Logged("InUpdate Mission Comp"));
}

// The single advert is shared by the branches: after a failure has used it, a win in the same
// mission changes the panels but brings no second one.
TEST_F(Outcome, RefillEndsTheFailureButThePanelAndTheSingleAdvertStay) {
  const int adverts = HostCalls("ChaPing");
  Set({0, 10.f, 0, 50.f});
  Run(0.1f);
  EXPECT_EQ(Panels(), "100110000");
  JustCheckCollision::HealthCount = 100;
  eng::Log::ClearCapture();
  Run(0.1f);
  EXPECT_FALSE(Logged("InUpdate Mission fail"));
  EXPECT_EQ(Panels(), "100110000") << "the monitor never hides a panel it showed";
  // A delivery now swaps the panels but asks for no second advert.
  _RectScript::score = 1;
  Run(0.1f);
  EXPECT_EQ(Panels(), "010110000");
  EXPECT_FALSE(Logged("胜利"));
  EXPECT_EQ(HostCalls("ChaPing"), adverts + 1);
}

TEST_F(Outcome, HealthFullForButtonRefillsWithoutAnAdvert) {
  JustCheckCollision::HealthCount = -20;
  // Sets the health to 100 at once, even from below zero, without going through the rewarded
  // video.
  Comp<TimeScaleMissionFale>("/Monitor")->HealthFullForButton();
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  EXPECT_EQ(HostCalls("GameVideo1"), 0);
}

TEST_F(Outcome, DroppedObjectInTheFailureTriggerReportsOnceAndIsLiftedAfterFiveSeconds) {
  const int adverts = HostCalls("ChaPing");
  // The flag has to be set, or the trigger would ignore the object. The picked name is filled in
  // as it would be after a pick-up.
  RayCastingForDetect::Flage = true;
  RayCastingForDetect::ObjectPicked = "Dropped";
  DropIntoTrigger();
  EXPECT_TRUE(MissionFaileCoding::Fail);
  EXPECT_TRUE(trigger().isMissionFailed);
  EXPECT_TRUE(Logged("游戏失败True"));
  // With its collider off, the trigger cannot report the same object again while it lies there.
  EXPECT_FALSE(Comp<eng::BoxCollider>("/FailureTrigger")->enabled());
  Frame();
  // One advert from the trigger, one from the monitor's reported-failure branch.
  EXPECT_EQ(HostCalls("ChaPing"), adverts + 2);
  EXPECT_EQ(Panels(), "100111000");
  EXPECT_TRUE(Logged("your Mission have been failed But panel is Not On"));

  // With the two frames before it this makes 4.84 s, just short of the reset at five; the next 0.2
  // s pass it. The reset lifts the report and closes the release window, but the panels stay as
  // they are.
  Run(4.8f);
  EXPECT_TRUE(MissionFaileCoding::Fail);
  Run(0.2f);
  EXPECT_FALSE(MissionFaileCoding::Fail);
  EXPECT_FALSE(RayCastingForDetect::Flage);
  EXPECT_FALSE(trigger().isMissionFailed);
  eng::Log::ClearCapture();
  Run(0.1f);
  EXPECT_FALSE(Logged("your Mission have been failed But panel is Not On"));
  EXPECT_EQ(Panels(), "100111000");
  EXPECT_EQ(HostCalls("ChaPing"), adverts + 2);
}

TEST_F(Outcome, FailureTriggerIgnoresDropTargetsAndClosedReleaseWindows) {
  // Each row spoils one condition and keeps the other, so either one alone must be enough to
  // prevent the report.
  const struct { const char* what; const char* tag; bool flage; } cases[] = {
      {"release window closed", "ThisObj", false},
      {"a drop target", "Rects", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading again also restores the tag and position that the previous row changed.
    Begin();
    Obj("/Dropped")->SetTag(c.tag);
    RayCastingForDetect::Flage = c.flage;
    const int adverts = HostCalls("ChaPing");
    DropIntoTrigger();
    Frame();
    EXPECT_FALSE(MissionFaileCoding::Fail);
    EXPECT_TRUE(Comp<eng::BoxCollider>("/FailureTrigger")->enabled());
    EXPECT_EQ(HostCalls("ChaPing"), adverts);
    EXPECT_EQ(Panels(), "001111111");
  }
}

// One way of leaving: the level stored beforehand, if any, and the key and level expected
// afterwards.
struct LeaveCase {
  bool stored;
  int level;
  std::string unlockKey;
  int levelAfter;
};

TEST_F(Outcome, LeavingAWonMissionUnlocksAndSelectsTheNextLevel) {
  // Winning level n unlocks dust_Level(n + 2) and selects n + 1, so 4 gives dust_Level6 and 5.
  // With nothing stored the level counts as 0. The selection stops at 17, although level 17 still
  // writes dust_Level19.
  const LeaveCase cases[] = {
      {false, 0, "dust_Level2", 1},
      {true, 4, "dust_Level6", 5},
      {true, 16, "dust_Level18", 17},
      {true, 17, "dust_Level19", 17},
  };
  for (bool next : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(next ? "next " : "menu ") + std::to_string(c.level));
      // The previous pass ended in the menu scene, so the mission has to be loaded before its
      // buttons can be used.
      engine->LoadSceneNow("GamePlayUpDateWorking");
      Frame();
      // Emptied after the mission has started, so that the count of two entries below covers just
      // what the button wrote.
      eng::Settings::DeleteAll();
      if (c.stored) eng::Settings::SetInt("LevelSelection", c.level);
      _RectScript::score = 1;
      eng::Log::ClearCapture();
      if (next)
        winButtons().NextButton();
      else
        winButtons().ManuButton();
      // The button requests the scene change, and this frame carries it out.
      Frame();
      EXPECT_EQ(_RectScript::score, 0);
      EXPECT_EQ(eng::Settings::GetInt(c.unlockKey), 1);
      EXPECT_EQ(eng::Settings::GetInt("LevelSelection"), c.levelAfter);
      EXPECT_EQ(eng::Settings::store().All().size(), 2u) << "one lock key and the level, nothing else";
      EXPECT_EQ(engine->sceneName(), "ManuBackUp");
      if (next && c.level != 17) { EXPECT_TRUE(Logged("LevelSelection : " + std::to_string(c.levelAfter))); }
      if (next && c.level == 17) {
        ASSERT_FALSE(eng::Log::captured().empty());
        const std::string& last = eng::Log::captured().front();
        EXPECT_EQ(last.substr(last.size() - 2), "17");
      }
      if (!next) { EXPECT_EQ(eng::Log::captured().size(), 0u); }
    }
  }
}

TEST_F(Outcome, ReplayingAWonMissionUnlocksNothing) {
  eng::Settings::SetInt("LevelSelection", 4);
  // A marker: entry 3 is active in the scene file, so seeing it again proves a real reload.
  Obj("/Ui/P3")->SetActive(false);
  _RectScript::score = 1;
  winButtons().RestartButton();
  Frame();
  EXPECT_EQ(engine->sceneName(), "GamePlayUpDateWorking");
  EXPECT_TRUE(Shown("/Ui/P3")) << "the scene was loaded again";
  EXPECT_EQ(_RectScript::score, 0);
  EXPECT_EQ(eng::Settings::GetInt("LevelSelection"), 4);
  // The key that leaving level 4 by the next or menu button would have written.
  EXPECT_FALSE(eng::Settings::HasKey("dust_Level6"));
}

TEST_F(Outcome, FailPanelButtonsClearTheMissionState) {
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "menu" : "replay");
    // The menu pass comes first and leaves the mission scene, so it is loaded again for the replay
    // pass.
    engine->LoadSceneNow("GamePlayUpDateWorking");
    Frame();
    eng::Settings::SetInt("LevelSelection", 7);
    RayCastingForDetect::Flage = true;
    RayCastingForDetect::ObjectPicked = "Glass";
    MissionFaileCoding::Fail = true;
    trigger().isMissionFailed = true;
    _RectScript::score = 3;
    if (menu)
      trigger().MissionFailManuButton();
    else
      trigger().RestartButtonMissionFailed();
    // Checked before the frame, while the trigger that was pressed still exists. The values
    // checked after it are static and can be read in either scene.
    EXPECT_FALSE(trigger().isMissionFailed);
    Frame();
    EXPECT_EQ(engine->sceneName(), menu ? "ManuBackUp" : "GamePlayUpDateWorking");
    EXPECT_FALSE(RayCastingForDetect::Flage);
    EXPECT_TRUE(RayCastingForDetect::ObjectPicked.empty());
    EXPECT_FALSE(MissionFaileCoding::Fail);
    EXPECT_EQ(_RectScript::score, 0);
    // A failed mission keeps its level selected and writes no key; a win at level 7 would have
    // written dust_Level9.
    EXPECT_EQ(eng::Settings::GetInt("LevelSelection"), 7);
    EXPECT_FALSE(eng::Settings::HasKey("dust_Level9"));
  }
}

}  // namespace
