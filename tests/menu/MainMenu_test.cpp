// The main menu's handlers on a small menu: five bare panels and the script.
#include <array>

#include "common/LevelRows.h"
#include "MenuFixture.h"
#include "core/Progress.h"
#include "menu/Main_Manu_Script.h"

namespace {

using Mask = std::array<bool, 5>;

struct MainMenuTest : ::testing::Test {
  MenuRun run;
  Main_Manu_Script* menu = nullptr;
  std::vector<eng::GameObject*> panels;

  // Builds the menu with the panels shown as `start` says and lets it start.
  void Build(Mask start) {
    eng::World& w = run.engine->world();
    panels.clear();
    menu = w.CreateObject("Menu")->AddComponent<Main_Manu_Script>();
    for (int i = 0; i < 5; ++i) {
      eng::GameObject* p = w.CreateObject("Panel" + std::to_string(i));
      p->SetActive(start[i]);
      panels.push_back(p);
      menu->AllPrefebs.push_back(p->ref());
    }
  }
  Mask Shown() const {
    Mask m{};
    for (int i = 0; i < 5; ++i) m[i] = panels[i]->activeSelf();
    return m;
  }
  void SetPanels(Mask m) {
    for (int i = 0; i < 5; ++i) panels[i]->SetActive(m[i]);
  }
};

constexpr Mask kAll{true, true, true, true, true};
constexpr Mask kNone{false, false, false, false, false};

TEST_F(MainMenuTest, StartLeavesOnlyTheMainPanelAsTheSceneHasIt) {
  Build(kAll);
  run.Step();
  EXPECT_EQ(Shown(), (Mask{true, false, false, false, false}));

  // The main panel is not forced on: a scene that starts with it hidden keeps it hidden.
  Build(Mask{false, true, true, true, true});
  run.Step();
  EXPECT_EQ(Shown(), kNone);
}

// Each handler shows and hides exactly its panels; the others keep their state.
TEST_F(MainMenuTest, PanelHandlersSwitchExactlyTheirPanels) {
  struct Case {
    const char* handler;
    Mask fromAllShown;
    Mask fromAllHidden;
    int interstitials;
  };
  const Case cases[] = {
      {"PlayBtn", {false, false, true, true, true}, {false, false, false, true, false}, 1},
      {"GO_FAQ_Buttton", {false, true, true, true, false}, {false, true, false, false, false}, 0},
      {"FAQ_Back_Button", {true, false, true, true, false}, {true, false, false, false, false}, 0},
      {"StoreButton", {false, false, false, false, true}, {false, false, false, false, true}, 0},
      {"StoreBackButton", {true, false, false, false, false}, {true, false, false, false, false}, 0},
  };
  Build(kAll);
  run.Step();
  for (const Case& c : cases) {
    const int before = run.HostCalls("ChaPing()");
    SetPanels(kAll);
    ASSERT_TRUE(menu->CallMethod(c.handler)) << c.handler;
    EXPECT_EQ(Shown(), c.fromAllShown) << c.handler << " from all shown";
    SetPanels(kNone);
    menu->CallMethod(c.handler);
    EXPECT_EQ(Shown(), c.fromAllHidden) << c.handler << " from all hidden";
    EXPECT_EQ(run.HostCalls("ChaPing()") - before, 2 * c.interstitials) << c.handler;
  }
}

TEST_F(MainMenuTest, StoreAndBackFromAnyPanelLeaveTheMainPanelAlone) {
  Build(kAll);
  run.Step();
  for (const char* first : {"PlayBtn", "GO_FAQ_Buttton", "FAQ_Back_Button"}) {
    menu->CallMethod(first);
    menu->CallMethod("StoreButton");
    menu->CallMethod("StoreBackButton");
    EXPECT_EQ(Shown(), (Mask{true, false, false, false, false})) << first;
  }
}

// Every object button: loading panel up, its level stored, the mission scene loaded.
TEST_F(MainMenuTest, ObjectButtonsStoreTheirLevelAndLoadTheMission) {
  for (const LevelRow& row : kLevelRows) {
    Build(kAll);
    run.Step();
    menu->CallMethod("PlayBtn");
    eng::Settings::SetInt(progress::kLevelSelection, -5);
    ASSERT_TRUE(menu->CallMethod(row.menuHandler)) << row.menuHandler;
    EXPECT_EQ(run.Int(progress::kLevelSelection), row.level) << row.menuHandler;
    EXPECT_EQ(Shown(), (Mask{false, false, true, false, false})) << row.menuHandler;
    run.Step();
    EXPECT_EQ(run.engine->sceneName(), "GamePlayUpDateWorking") << row.menuHandler;
  }
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

TEST_F(MainMenuTest, ExitLogsFirstThenLeavesItToTheHost) {
  Build(kAll);
  run.Step();
  menu->CallMethod("Exit");
  const auto& log = eng::Log::captured();
  auto mine = std::find(log.begin(), log.end(), "-------------退出-------------");
  auto bridge = std::find(log.begin(), log.end(), "退出广告");
  ASSERT_NE(mine, log.end());
  ASSERT_NE(bridge, log.end());
  EXPECT_LT(mine, bridge);
  EXPECT_EQ(run.HostCalls("VoxToAndroidExit()"), 1);
  // The panels stay; whether the game ends is the host's call (the desktop host quits).
  EXPECT_EQ(Shown(), (Mask{true, false, false, false, false}));
}

}  // namespace
