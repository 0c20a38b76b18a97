// The menu scene as a player meets it: only pointer presses on its buttons,
// the desktop host playing or skipping the adverts, the mission scene loaded
// for real.
#include "MenuFixture.h"
#include "common/LevelRows.h"
#include "core/Progress.h"
#include "menu/AdManager.h"
#include "missions/RayCastingForDetect.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIElement.h"

using namespace menu_paths;

namespace {

struct MenuScene : ::testing::Test {
  explicit MenuScene(const MenuSetup& s = {}) : run(s) {}
  void SetUp() override {
    run.engine->LoadSceneNow("ManuBackUp");
    run.Step();
  }
  void TearDown() override {
    EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
  }
  std::set<int> OpenLevels() const {
    std::set<int> open;
    for (int level = 0; level < progress::kLevelCount; ++level) {
      const bool u = run.Obj(Unlocked(level))->activeSelf(), l = run.Obj(Locked(level))->activeSelf();
      EXPECT_NE(u, l) << "level " << level << " must show exactly one of its buttons";
      if (u) open.insert(level);
    }
    return open;
  }
  void OnlyPanel(const std::string& shown) const {
    for (const auto& p : {kMain, kFaq, kLoading, kLevels, kStore}) EXPECT_EQ(run.Shown(p), p == shown) << p;
  }
  // Level 0 from its start to the win panel's NEXT: the drone is put over the
  // bottle (flying is tested with the flight controls), the magnet's ray picks
  // it up, the drone is put over the bottle's pad, DROP lets it fall, the
  // delivery is counted and the win panel comes up.
  void WinTutorialMission() {
    ASSERT_EQ(run.engine->sceneName(), "GamePlayUpDateWorking");
    eng::GameObject* drone = run.Obj("/Drone");
    eng::GameObject* ray = run.Obj("/Drone/Megnet/RayCasting Object");
    eng::GameObject* bottle = run.Obj("/KitchenSetups/Kitchen0/Bottel");
    eng::GameObject* pad = run.Obj("/KitchenSetups/Kitchen0/Rect_Bottel");
    ASSERT_TRUE(drone && ray && bottle && pad);
    const float rayBelowDrone = drone->transform().position().y - ray->transform().position().y;
    const eng::Vector3 at = bottle->transform().position();
    const float top = at.y + bottle->transform().lossyScale().y;  // its box is 2 units tall at scale 1
    for (int i = 0; i < 10 && RayCastingForDetect::ObjectPicked.empty(); ++i) {
      drone->transform().SetPosition({at.x, top + 0.02f + rayBelowDrone, at.z});
      run.Step();
    }
    ASSERT_EQ(RayCastingForDetect::ObjectPicked, "Bottel");
    const eng::Vector3 target = pad->transform().position();
    drone->transform().SetPosition({target.x, target.y + 3.f, target.z});
    run.Step(3);
    ASSERT_TRUE(run.Click("/Canvas/DropButton"));
    for (int i = 0; i < 200 && !run.Shown("/RulesHud/EndPanels/WinPanel"); ++i) run.Step();
    ASSERT_TRUE(run.Shown("/RulesHud/EndPanels/WinPanel"));
    ASSERT_TRUE(run.Click("/RulesHud/EndPanels/WinPanel/NextButton"));
    run.Step(2);
  }
  MenuRun run;
};

TEST_F(MenuScene, StartsWithOnlyTheMainPanel) { OnlyPanel(kMain); }

// A whole cycle: play level 0 on a fresh store, win it, come back and find level 1 open.
TEST_F(MenuScene, FreshStorePlaysLevelZeroAndAWinOpensLevelOne) {
  ASSERT_TRUE(run.Click(kMain + "/PlayButton"));
  EXPECT_EQ(run.HostCalls("ChaPing()"), 1);
  OnlyPanel(kLevels);
  EXPECT_EQ(OpenLevels(), (std::set<int>{0}));
  // A locked level's object button cannot be reached: the press lands on the locked one.
  ASSERT_TRUE(run.Click(Locked(1)));
  EXPECT_TRUE(run.Shown(kBoard));
  ASSERT_TRUE(run.Click(kBoard + "/CloseButton"));
  EXPECT_FALSE(run.Shown(kBoard));
  EXPECT_EQ(run.engine->sceneName(), "ManuBackUp");

  ASSERT_TRUE(run.Click(Unlocked(0)));
  EXPECT_EQ(run.engine->sceneName(), "GamePlayUpDateWorking");
  EXPECT_EQ(run.Int(progress::kLevelSelection), 0);

  // The mission is won through its own steps, and its NEXT button brings the menu back.
  WinTutorialMission();
  if (HasFatalFailure()) return;
  EXPECT_EQ(run.engine->sceneName(), "ManuBackUp");
  EXPECT_EQ(run.Int("dust_Level2"), 1) << "the win wrote the next level's lock key";
  EXPECT_EQ(run.Int(progress::kLevelSelection), 1) << "and selected it";
  OnlyPanel(kMain);
  ASSERT_TRUE(run.Click(kMain + "/PlayButton"));
  EXPECT_EQ(OpenLevels(), (std::set<int>{0, 1}));
  EXPECT_EQ(run.Int(progress::kLevelSelection), 1) << "the menu never writes it on its own";

  // A key written while the page is up shows from the next frame.
  eng::Settings::SetInt("dust_Level3", 1);
  run.Step();
  EXPECT_EQ(OpenLevels(), (std::set<int>{0, 1, 2}));

  ASSERT_TRUE(run.Click(Unlocked(1)));
  EXPECT_EQ(run.engine->sceneName(), "GamePlayUpDateWorking");
  EXPECT_EQ(run.Int(progress::kLevelSelection), 1);
}

TEST_F(MenuScene, PagesAndTheWayBackToTheMenu) {
  ASSERT_TRUE(run.Click(kMain + "/PlayButton"));
  auto onlyPage = [&](int page) {
    for (int p = 0; p < 3; ++p) EXPECT_EQ(run.Shown(Page(p)), p == page) << "page " << p;
  };
  onlyPage(0);
  ASSERT_TRUE(run.Click(Page(0) + "/NextButton"));
  onlyPage(1);
  ASSERT_TRUE(run.Click(Page(1) + "/NextButton"));
  onlyPage(2);
  ASSERT_TRUE(run.Click(Page(2) + "/BackButton"));
  onlyPage(1);
  ASSERT_TRUE(run.Click(Page(1) + "/BackButton"));
  onlyPage(0);

  ASSERT_TRUE(run.Click(kLevels + "/MenuButton"));
  run.Step();
  EXPECT_EQ(run.engine->sceneName(), "ManuBackUp");
  OnlyPanel(kMain);
}

TEST_F(MenuScene, HelpAndStorePanels) {
  ASSERT_TRUE(run.Click(kMain + "/FAQButton"));
  OnlyPanel(kFaq);
  ASSERT_TRUE(run.Click(kFaq + "/BackButton"));
  OnlyPanel(kMain);
  ASSERT_TRUE(run.Click(kMain + "/StoreButton"));
  OnlyPanel(kStore);
  for (int d = 0; d < 3; ++d) {
    EXPECT_TRUE(run.Shown(kStore + "/DroneCard" + std::to_string(d))) << d;
    EXPECT_FALSE(run.Shown(kStore + "/DroneCard" + std::to_string(d) + "/DroneLock" + std::to_string(d))) << d;
  }
  ASSERT_TRUE(run.Click(kStore + "/StoreBackButton"));
  OnlyPanel(kMain);
}

// Each shown card holds its own camera's view of its drone turning; a hidden
// card's camera draws nothing.
TEST_F(MenuScene, StoreCardsShowTheirDronesTurning) {
  const char* models[] = {"/Previews/drone_model_InWorking1", "/Previews/drone_model_1",
                          "/Previews/drone_model_InWorking"};
  auto camera = [&](int d) { return run.Obj("/StoreCamera" + std::to_string(d))->GetComponent<eng::Camera>(); };
  auto cameraOn = [&](int d) { return camera(d)->isActiveAndEnabled(); };
  for (int d = 0; d < 3; ++d) EXPECT_FALSE(cameraOn(d)) << "no view while the store is closed: " << d;
  ASSERT_TRUE(run.Click(kMain + "/StoreButton"));
  run.Step(2);
  float turned[3];
  for (int d = 0; d < 3; ++d) {
    ASSERT_TRUE(cameraOn(d)) << d;
    eng::GameObject* card = run.Obj(kStore + "/DroneCard" + std::to_string(d));
    eng::UIElement* el = nullptr;
    for (const auto& c : card->components())
      if ((el = eng::UIElement::From(c.get()))) break;
    ASSERT_TRUE(el);
    // The view fills the card (pixels from the bottom left against the card's from the top left).
    const eng::Rect view = camera(d)->pixelRect(), box = el->screenRect();
    EXPECT_NEAR(view.x, box.x, 1) << d;
    EXPECT_NEAR(view.width, box.width, 1) << d;
    EXPECT_NEAR(view.y, 800 - box.y - box.height, 1) << d;
    EXPECT_NEAR(view.height, box.height, 1) << d;
    // Its drone in the middle of the view, the other two out of it.
    for (int m = 0; m < 3; ++m) {
      const eng::Vector3 v = camera(d)->WorldToViewportPoint(run.Obj(models[m])->transform().position());
      const bool inside = v.z > 0 && v.x > 0.25f && v.x < 0.75f && v.y > 0.25f && v.y < 0.8f;
      EXPECT_EQ(inside, m == d) << "camera " << d << ", drone " << m;
    }
    turned[d] = run.Obj(std::string(models[d]) + "/Turntable")->transform().eulerAngles().y;
  }
  run.StepSeconds(1);
  for (int d = 0; d < 3; ++d)
    EXPECT_GT(std::abs(run.Obj(std::string(models[d]) + "/Turntable")->transform().eulerAngles().y - turned[d]), 20)
        << "drone " << d << " turns";
  ASSERT_TRUE(run.Click(kStore + "/DroneCard0/NextButton"));
  run.Step(2);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(cameraOn(d), d == 1) << "only the card shown has a view: " << d;
  ASSERT_TRUE(run.Click(kStore + "/StoreBackButton"));
  run.Step(2);
  for (int d = 0; d < 3; ++d) EXPECT_FALSE(cameraOn(d)) << d;
}

// Leafing to the third drone and choosing it; the mission scene then flies body 2.
TEST_F(MenuScene, StoreChoiceReachesTheMission) {
  ASSERT_TRUE(run.Click(kMain + "/StoreButton"));
  ASSERT_TRUE(run.Click(kStore + "/DroneCard0/NextButton"));
  EXPECT_FALSE(run.Shown(kStore + "/DroneCard0"));
  EXPECT_TRUE(run.Shown(kStore + "/DroneCard1"));
  ASSERT_TRUE(run.Click(kStore + "/DroneCard1/NextButton"));
  EXPECT_TRUE(run.Shown(kStore + "/DroneCard2"));
  EXPECT_FALSE(run.Shown(kStore + "/DroneCard1"));
  ASSERT_TRUE(run.Click(kStore + "/DroneCard2/ChooseButton"));
  EXPECT_EQ(run.Int(progress::kDroneModelPrefs), 2);
  EXPECT_TRUE(MenuRun::Logged("DroneModelPrefs :0"));
  ASSERT_TRUE(run.Click(kStore + "/DroneCard2/BackButton"));
  EXPECT_TRUE(run.Shown(kStore + "/DroneCard1"));
  EXPECT_FALSE(run.Shown(kStore + "/DroneCard2"));
  // The next mission flies body 2 and only body 2.
  run.engine->LoadSceneNow("GamePlayUpDateWorking");
  run.Step();
  for (int body = 0; body < 3; ++body)
    EXPECT_EQ(run.Shown("/Drone/DroneBody" + std::to_string(body)), body == 2) << body;
}

TEST_F(MenuScene, OneAdvertManagerAcrossMenuLoads) {
  AdManager* first = AdManager::Instance.get();
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 2; ++i) {
    eng::SceneManager::ReloadScene();
    run.Step(2);
    EXPECT_EQ(AdManager::Instance.get(), first);
    EXPECT_EQ(eng::FindObjectsOfType<AdManager>(true).size(), 1u) << "the newer manager removed itself";
  }
}

struct WatchedAdvert : MenuScene {
  WatchedAdvert() : MenuScene({.ads = "watch", .adDelay = 0.3f}) {}
};

TEST_F(WatchedAdvert, UnlocksLevelFourFromItsBoard) {
  ASSERT_TRUE(run.Click(kMain + "/PlayButton"));
  ASSERT_TRUE(run.Click(Locked(4)));
  EXPECT_TRUE(run.Shown(kBoard));
  ASSERT_TRUE(run.Click(kBoard + "/UnlockButton"));
  EXPECT_FALSE(run.Shown(kBoard));
  EXPECT_EQ(run.HostCalls("GameVideo1(1)"), 1);
  EXPECT_EQ(OpenLevels(), (std::set<int>{0}));
  run.StepSeconds(0.5f);
  EXPECT_EQ(run.Int("dust_Level5"), 1);
  EXPECT_EQ(OpenLevels(), (std::set<int>{0, 4}));

  ASSERT_TRUE(run.Click(Unlocked(4)));
  EXPECT_EQ(run.engine->sceneName(), "GamePlayUpDateWorking");
  EXPECT_EQ(run.Int(progress::kLevelSelection), 4);
}

struct SkippedAdvert : MenuScene {
  SkippedAdvert() : MenuScene({.ads = "skip", .adDelay = 0.3f}) {}
};

TEST_F(SkippedAdvert, LeavesLevelFourLocked) {
  ASSERT_TRUE(run.Click(kMain + "/PlayButton"));
  ASSERT_TRUE(run.Click(Locked(4)));
  ASSERT_TRUE(run.Click(kBoard + "/UnlockButton"));
  run.StepSeconds(1.f);
  EXPECT_FALSE(run.Shown(kBoard));
  EXPECT_EQ(run.Int("dust_Level5"), 0);
  EXPECT_EQ(OpenLevels(), (std::set<int>{0}));
  // Pressing the locked button's place again opens the board again; it does not start the level.
  ASSERT_TRUE(run.Click(Locked(4)));
  EXPECT_TRUE(run.Shown(kBoard));
  EXPECT_EQ(run.engine->sceneName(), "ManuBackUp");
}

// The channel decides which service buttons appear, 0.3 s after the menu starts.
TEST(MenuChannel, ServiceButtonsFollowTheChannel) {
  struct Case {
    const char* channel;
    bool kefu, moregame;
  };
  for (const Case& c : {Case{"Vivo", true, false}, Case{"Oppo", true, true}, Case{"Other", false, false}}) {
    // A first run learns the channel; the buttons follow it from the next menu start.
    MenuRun run({.channel = c.channel});
    run.engine->LoadSceneNow("ManuBackUp");
    run.StepSeconds(0.5f);
    eng::SceneManager::ReloadScene();
    run.StepSeconds(0.5f);
    EXPECT_EQ(run.Shown(kMain + "/KeFuButton"), c.kefu) << c.channel;
    EXPECT_EQ(run.Shown(kMain + "/MoreGameButton"), c.moregame) << c.channel;
  }
}

}  // namespace

namespace {

// Every level's two buttons in the scene: the unlocked one starts exactly its
// level, the locked one opens the board with its key number.
TEST_F(MenuScene, EveryLevelButtonIsWiredToItsOwnLevel) {
  for (const LevelRow& row : kLevelRows) {
    const eng::Button* open = run.Obj(Unlocked(row.level))->GetComponent<eng::Button>();
    const eng::Button* locked = run.Obj(Locked(row.level))->GetComponent<eng::Button>();
    ASSERT_NE(open, nullptr) << row.level;
    ASSERT_NE(locked, nullptr) << row.level;
    ASSERT_EQ(open->onClick.bindings.size(), 1u) << row.level;
    EXPECT_EQ(open->onClick.bindings[0].method, row.menuHandler) << row.level;
    ASSERT_EQ(locked->onClick.bindings.size(), 1u) << row.level;
    EXPECT_EQ(locked->onClick.bindings[0].method, "ShowUnLockBoard") << row.level;
    EXPECT_EQ(std::any_cast<std::string>(locked->onClick.bindings[0].arg), std::to_string(row.level + 1))
        << row.level;
  }
}

// Unlocking every level through the store keys: every object button, pressed
// by pointer, starts its own level.
TEST_F(MenuScene, EveryUnlockedButtonStartsItsLevelByPointer) {
  for (const progress::LevelInfo& row : progress::LevelTable()) {
    eng::Settings::SetInt(progress::LockKey(row.level), 1);
    eng::SceneManager::LoadScene("ManuBackUp");
    run.Step(2);
    ASSERT_TRUE(run.Click(kMain + "/PlayButton"));
    for (int p = 0; p < progress::RoomOf(row.level); ++p) ASSERT_TRUE(run.Click(Page(p) + "/NextButton"));
    ASSERT_TRUE(run.Click(Unlocked(row.level))) << row.level;
    EXPECT_EQ(run.engine->sceneName(), "GamePlayUpDateWorking") << row.level;
    EXPECT_EQ(run.Int(progress::kLevelSelection), row.level);
  }
}

}  // namespace
