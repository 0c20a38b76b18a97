// The set-up of the stored level, re-applied every frame, and the two views
// switched by the delivery count.
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "missions/Main_Script.h"

namespace {

const char* kGroups[] = {"K", "R", "C"};

// Three views and eighteen set-up entries; living-room and computer-table
// entries start hidden, as the mission scene has them.
std::string SetupScene() {
  std::string y = "objects:\n  - name: V0\n  - name: V1\n    active: false\n  - name: V2\n";
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 6; ++i)
      y += "  - name: " + std::string(kGroups[g]) + std::to_string(i) + (g ? "\n    active: false\n" : "\n");
  y += "  - name: Manager\n    components:\n      - type: Main_Script\n        AllObject: [/V0, /V1, /V2]\n";
  const char* fields[] = {"Kitchen", "Room", "ComputerTable"};
  for (int g = 0; g < 3; ++g) {
    y += std::string("        ") + fields[g] + ": [";
    for (int i = 0; i < 6; ++i) y += std::string(i ? ", " : "") + "/" + kGroups[g] + std::to_string(i);
    y += "]\n";
  }
  return y;
}

class MainScript : public MissionFixture {
 protected:
  // Names of the shown set-up entries, in list order.
  std::vector<std::string> ShownEntries() {
    std::vector<std::string> out;
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < 6; ++i) {
        const std::string n = "/" + std::string(kGroups[g]) + std::to_string(i);
        if (Obj(n)->activeSelf()) out.push_back(n.substr(1));
      }
    return out;
  }
  std::vector<std::string> LevelLines() {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::captured())
      if (l == "4" || l == "5" || l == "6") out.push_back(l);
    return out;
  }
};

struct SetupCase {
  int level;
  bool store;  // false: the key was never written
  std::vector<std::string> shown;
  std::vector<std::string> lines;  // per frame
};

TEST_F(MainScript, ShowsTheStoredLevelsSetup) {
  const std::vector<std::string> kitchen{"K0", "K1", "K2", "K3", "K4", "K5"};
  const SetupCase cases[] = {
      {0, false, {"K0"}, {}},
      {3, true, {"K3"}, {}},
      {4, true, {"K4"}, {"4"}},
      {5, true, {"K5"}, {"5"}},
      {6, true, {"R0"}, {"6"}},
      {11, true, {"R5"}, {"6"}},
      {13, true, {"C1"}, {"6"}},
      // The only computer-table level without a line.
      {14, true, {"C2"}, {}},
      {17, true, {"C5"}, {"6"}},
      // Not a level: the scene stays as loaded, nothing is logged.
      {18, true, kitchen, {}},
      {-1, true, kitchen, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    world().UnloadScene();
    engine->Frame(kDt);
    eng::Settings::DeleteAll();
    if (c.store) eng::Settings::SetInt("LevelSelection", c.level);
    Load(SetupScene());
    eng::Log::ClearCapture();
    engine->Frame(kDt);
    engine->Frame(kDt);
    EXPECT_EQ(ShownEntries(), c.shown);
    std::vector<std::string> twice = c.lines;
    twice.insert(twice.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(LevelLines(), twice) << "one line per frame";
  }
}

TEST_F(MainScript, HidesAnEntryShownByAnotherComponentAgain) {
  eng::Settings::SetInt("LevelSelection", 2);
  Load(SetupScene());
  engine->Frame(kDt);
  Obj("/K4")->SetActive(true);
  engine->Frame(kDt);
  EXPECT_EQ(ShownEntries(), std::vector<std::string>{"K2"});
}

TEST_F(MainScript, ViewsFollowTheDeliveryCount) {
  eng::Settings::SetInt("LevelSelection", 1);
  Load(SetupScene());
  engine->Frame(kDt);
  // Start: view 0 and the start-hidden object hidden, the playing view shown.
  EXPECT_FALSE(Obj("/V0")->activeSelf());
  EXPECT_TRUE(Obj("/V1")->activeSelf());
  EXPECT_FALSE(Obj("/V2")->activeSelf());

  // A count of 0 leaves the views as they are.
  Obj("/V0")->SetActive(true);
  engine->Frame(kDt);
  EXPECT_TRUE(Obj("/V0")->activeSelf());
  EXPECT_TRUE(Obj("/V1")->activeSelf());

  _RectScript::score = 1;
  engine->Frame(kDt);
  EXPECT_TRUE(Obj("/V0")->activeSelf());
  EXPECT_FALSE(Obj("/V1")->activeSelf());

  _RectScript::score = 2;
  engine->Frame(kDt);
  EXPECT_FALSE(Obj("/V0")->activeSelf());
  EXPECT_TRUE(Obj("/V1")->activeSelf());
}

TEST_F(MainScript, FollowsALevelChangedDuringTheMission) {
  eng::Settings::SetInt("LevelSelection", 1);
  Load(SetupScene());
  engine->Frame(kDt);
  EXPECT_EQ(ShownEntries(), std::vector<std::string>{"K1"});
  eng::Settings::SetInt("LevelSelection", 16);
  engine->Frame(kDt);
  EXPECT_EQ(ShownEntries(), std::vector<std::string>{"C4"});
  // Back to a kitchen level: the computer-table entry is not hidden again.
  eng::Settings::SetInt("LevelSelection", 0);
  engine->Frame(kDt);
  EXPECT_EQ(ShownEntries(), (std::vector<std::string>{"K0", "C4"}));
}

}  // namespace
