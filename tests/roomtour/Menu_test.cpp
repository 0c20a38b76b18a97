// The room-tour menu as a player meets it: pressed with the pointer where its
// buttons are drawn, read back from what the interface drew.
#include <set>

#include "TourFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "roomtour/choonga.h"
#include "roomtour/menu.h"

namespace {

using eng::Rect;

const Rect kPlay{930, 450, 260, 101}, kShop{930, 570, 260, 101}, kHelp{10, 10, 96, 96};
const Rect kNextPage{1140, 357, 128, 87}, kPrevPage{12, 357, 128, 87};
const Rect kNextDrone{1100, 356, 77, 88}, kPrevDrone{103, 356, 77, 88};
const Rect kChoice{1043, 640, 223, 43};
const Rect kWhole{0, 0, 1280, 800};

Rect Tile(int t) { return {200.f + 305 * (t % 3), t < 3 ? 260.f : 510.f, 269, 209}; }

struct MenuTest : ::testing::Test {
  TourRun run;
  menu* Menu() const { return eng::FindObjectOfType<menu>(); }
  void Open(const std::map<std::string, int>& keys = {}) {
    run.Open("menu", keys);
    ASSERT_NE(Menu(), nullptr);
  }
  // Tiles of the page drawn without the lock over them.
  std::set<int> OpenTiles() const {
    std::set<int> open;
    for (int t = 0; t < 6; ++t)
      if (!run.DrawnAt("rt_taala", Tile(t))) open.insert(t);
    return open;
  }
  // Star icons drawn on tile t: how many lit, how many dark.
  std::pair<int, int> Stars(int t) const {
    int on = 0, off = 0;
    const Rect r = Tile(t);
    for (int i = 0; i < 3; ++i) {
      const Rect s{r.x + 70 + 50 * i, r.y + 165, 30, 30};
      on += run.DrawnAt("rt_star_on", s);
      off += run.DrawnAt("rt_star_off", s);
    }
    return {on, off};
  }
  int ButtonsAt(const Rect& r, const std::string& picturePrefix) const {
    int n = 0;
    for (const auto& d : run.Drawn())
      if (d.picture && std::string(d.pictureName).rfind(picturePrefix, 0) == 0 &&
          std::abs(d.rect.x - run.OnScreen(r).x) < 0.01f && std::abs(d.rect.y - run.OnScreen(r).y) < 0.01f)
        ++n;
    return n;
  }
};

TEST_F(MenuTest, StartResetsTheLayoutSwitchAndTimeAndCountsTheStars) {
  eng::Time::SetTimeScale(0);  // the game's pause panel leaves for the menu with time stopped
  Open({{"nojs", 3}, {"0", 3}, {"6", 2}, {"kharcha_pani", 1}});
  EXPECT_EQ(run.Int("nojs"), 0);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(Menu()->tstars, 4);
  EXPECT_EQ(Menu()->ind, menu::kTitle);
  EXPECT_TRUE(run.DrawnAt("rt_bg", kWhole));
  EXPECT_TRUE(run.DrawnAt("rt_title", Rect{610, 50, 616, 342}));
}

TEST_F(MenuTest, FreshStoreOpensTwoTilesAndSelectsHandy) {
  Open();
  run.Click(kPlay);
  ASSERT_EQ(Menu()->ind, menu::kGrid);
  EXPECT_EQ(OpenTiles(), (std::set<int>{0, 1}));
  for (int t = 0; t < 6; ++t) EXPECT_EQ(Stars(t), std::make_pair(0, 0)) << "tile " << t;
  EXPECT_TRUE(run.Pictures("rt_star_on").empty());
  EXPECT_TRUE(run.Pictures("rt_star_off").empty());
  // The heading of page 0 at its own size, centred at the top.
  const eng::Picture* heading = eng::Engine::current().content().Load<eng::Picture>("rt_lvl_txt1").get();
  ASSERT_NE(heading, nullptr);
  EXPECT_TRUE(run.DrawnAt("rt_lvl_txt1", Rect{static_cast<float>(640 - heading->width / 2), -10,
                                               static_cast<float>(heading->width),
                                               static_cast<float>(heading->height)}));

  run.Key(eng::KeyCode::Escape);
  ASSERT_EQ(Menu()->ind, menu::kTitle);
  run.Click(kShop);
  ASSERT_EQ(Menu()->ind, menu::kShop);
  EXPECT_TRUE(run.DrawnAt("rt_selected", kChoice));
  ASSERT_NE(run.Text("HANDY"), nullptr);
  EXPECT_NE(run.Text("Total Stars : 0"), nullptr);
  EXPECT_EQ(run.Text("Buy For 5 Stars"), nullptr);
}

// A tile opens once the level before it is completed; bonus levels 3 and 7
// sit between the tiles, so completing level 2 alone opens nothing new.
TEST_F(MenuTest, TilesOpenByTheHighestCompletedLevel) {
  struct Case {
    int page, unlvls;
    std::set<int> open;
  };
  const Case cases[] = {
      {0, 0, {0, 1}},          {0, 1, {0, 1, 2}},    {0, 2, {0, 1, 2}},           {0, 3, {0, 1, 2, 3}},
      {0, 4, {0, 1, 2, 3, 4}}, {1, 4, {}},           {1, 7, {0}},                 {1, 8, {0, 1}},
      {2, 19, {0, 1, 2, 3}},   {2, 23, {0, 1, 2, 3, 4, 5}},
  };
  Open();
  Menu()->ind = menu::kGrid;
  for (const Case& c : cases) {
    // The grid reads the stored keys as it draws.
    eng::Settings::SetInt("lvl", c.page);
    eng::Settings::SetInt("unlvls", c.unlvls);
    run.Step();
    EXPECT_EQ(OpenTiles(), c.open) << "page " << c.page << ", unlvls " << c.unlvls;
  }
}

TEST_F(MenuTest, StarIconsFollowTheStoredCount) {
  // Page 0's tiles show levels 0, 1, 2, 4, 5, 6.
  Open({{"unlvls", 23}, {"0", 3}, {"1", 2}, {"2", 1}, {"4", 0}, {"5", 7}});
  Menu()->ind = menu::kGrid;
  run.Step();
  EXPECT_EQ(Stars(0), std::make_pair(3, 0));
  EXPECT_EQ(Stars(1), std::make_pair(2, 1));
  EXPECT_EQ(Stars(2), std::make_pair(1, 2));
  EXPECT_EQ(Stars(3), std::make_pair(0, 0)) << "a stored 0 shows no icons at all";
  EXPECT_EQ(Stars(4), std::make_pair(0, 0)) << "an out-of-range count shows none";
  EXPECT_EQ(Stars(5), std::make_pair(0, 0));
}

TEST_F(MenuTest, PageArrowsOnlyWhereThereIsAPageToGoTo) {
  Open();
  run.Click(kPlay);
  EXPECT_EQ(ButtonsAt(kNextPage, "rt_sajay"), 1);
  EXPECT_EQ(ButtonsAt(kPrevPage, "rt_khabay"), 0);
  run.Click(kNextPage);
  EXPECT_EQ(run.Int("lvl"), 1);
  EXPECT_TRUE(run.DrawnAt("rt_lvl_txt2", Rect{static_cast<float>(640 - 300), -10, 600, 130}));
  EXPECT_EQ(ButtonsAt(kNextPage, "rt_sajay"), 1);
  EXPECT_EQ(ButtonsAt(kPrevPage, "rt_khabay"), 1);
  run.Click(kNextPage);
  EXPECT_EQ(run.Int("lvl"), 2);
  EXPECT_EQ(ButtonsAt(kNextPage, "rt_sajay"), 0);
  EXPECT_EQ(ButtonsAt(kPrevPage, "rt_khabay"), 1);
  run.Click(kNextPage);  // nothing drawn there any more
  EXPECT_EQ(run.Int("lvl"), 2);
  run.Click(kPrevPage);
  EXPECT_EQ(run.Int("lvl"), 1);
  // Back returns to the title and keeps the page.
  run.Key(eng::KeyCode::Escape);
  EXPECT_EQ(Menu()->ind, menu::kTitle);
  EXPECT_EQ(run.Int("lvl"), 1);
}

TEST_F(MenuTest, StoredPageOutsideTheGridShowsTheBackgroundOnly) {
  Open({{"lvl", 5}});
  run.Click(kPlay);
  ASSERT_EQ(run.Drawn().size(), 1u);
  EXPECT_TRUE(run.DrawnAt("rt_bg", kWhole));
  run.Click(Tile(0));
  EXPECT_FALSE(Menu()->loding);
  run.Key(eng::KeyCode::Escape);
  EXPECT_EQ(Menu()->ind, menu::kTitle);
  EXPECT_EQ(run.Int("lvl"), 5);
}

TEST_F(MenuTest, OpenTileStartsItsLevelAfterOneSecondOfGameTime) {
  Open();
  run.Click(kPlay);
  run.Click(Tile(2));  // locked: ignored
  EXPECT_FALSE(Menu()->loding);
  run.Click(Tile(1));
  EXPECT_TRUE(Menu()->loding);
  EXPECT_EQ(run.Int("desi_lvl"), 1);
  EXPECT_EQ(run.Int("lvl_chota"), 1);
  // Only the loading picture from now on: nothing left to press.
  ASSERT_EQ(run.Drawn().size(), 1u);
  EXPECT_TRUE(run.DrawnAt("rt_loading", kWhole));
  run.Click(Tile(0));
  EXPECT_EQ(run.Int("desi_lvl"), 1);

  // A second of game time after the click (two frames have passed since):
  // held while time stands still.
  eng::Time::SetTimeScale(0);
  run.Step(100);
  EXPECT_EQ(run.engine->sceneName(), "menu");
  eng::Time::SetTimeScale(1);
  run.Step(44);
  EXPECT_EQ(run.engine->sceneName(), "menu");
  run.Step(4);
  EXPECT_EQ(run.engine->sceneName(), "GamePlay01");
}

TEST_F(MenuTest, StarsBuyDronesWithoutSelectingThem) {
  Open({{"0", 3}, {"1", 2}});  // 5 stars
  run.Click(kShop);
  EXPECT_EQ(ButtonsAt(kPrevDrone, "rt_peeche"), 0);
  run.Click(kNextDrone);
  ASSERT_EQ(Menu()->ssind, 1);
  ASSERT_NE(run.Text("SEEKER"), nullptr);
  ASSERT_NE(run.Text("Buy For 5 Stars"), nullptr);
  EXPECT_TRUE(run.DrawnAt("rt_taaqat3", Rect{640, 610, 373, 32}));
  run.Click(kChoice);
  EXPECT_EQ(run.Int("drone2"), 1);
  EXPECT_EQ(run.Int("kharcha_pani"), 5);
  EXPECT_EQ(Menu()->tstars, 0);
  EXPECT_EQ(run.Int("dnum"), 0) << "buying does not choose the drone";
  EXPECT_NE(run.Text("Total Stars : 0"), nullptr);
  EXPECT_EQ(run.Text("Buy For 5 Stars"), nullptr);
  EXPECT_EQ(ButtonsAt(kChoice, "rt_select"), 1);

  run.Click(kNextDrone);
  ASSERT_NE(run.Text("THE DRONE\nKNIGHT"), nullptr);
  run.Click(kChoice);  // 10 stars needed, none left
  EXPECT_EQ(run.Int("drone3"), 0);
  EXPECT_EQ(run.Int("kharcha_pani"), 5);

  run.Click(kPrevDrone);
  run.Click(kChoice);  // select the owned SEEKER
  EXPECT_EQ(run.Int("dnum"), 1);
  EXPECT_TRUE(run.DrawnAt("rt_selected", kChoice));
}

TEST_F(MenuTest, PurchasesAddUpAndTheLastPageHasNoNextArrow) {
  Open({{"0", 3}, {"1", 3}, {"2", 3}, {"4", 3}, {"5", 3}});  // 15 stars
  run.Click(kShop);
  run.Click(kNextDrone);
  run.Click(kChoice);  // SEEKER, 5
  run.Click(kNextDrone);
  run.Click(kChoice);  // the knight, 10: exactly enough
  EXPECT_EQ(run.Int("drone3"), 1);
  EXPECT_EQ(run.Int("kharcha_pani"), 15);
  EXPECT_EQ(Menu()->tstars, 0);
  run.Click(kNextDrone);
  run.Click(kNextDrone);
  ASSERT_EQ(Menu()->ssind, 4);
  ASSERT_NE(run.Text("EXTRA HANDY"), nullptr);
  EXPECT_NE(run.Text("Buy For 20 Stars"), nullptr);
  EXPECT_TRUE(run.DrawnAt("rt_taaqat0", Rect{640, 680, 373, 32}));
  EXPECT_EQ(ButtonsAt(kNextDrone, "rt_aagay"), 0);
  EXPECT_EQ(ButtonsAt(kPrevDrone, "rt_peeche"), 1);
}

TEST_F(MenuTest, UnknownChosenDroneIsSelectedOnNoPage) {
  Open({{"dnum", 9}});
  run.Click(kShop);
  for (int n = 0; n < 5; ++n) {
    ASSERT_EQ(Menu()->ssind, n);
    EXPECT_TRUE(run.Pictures("rt_selected").empty()) << "page " << n;
    run.Click(kNextDrone);
  }
}

TEST_F(MenuTest, BackLeavesEachScreenAndQuitsFromTheTitle) {
  Open();
  run.Click(kHelp);
  ASSERT_EQ(Menu()->ind, menu::kHelp);
  EXPECT_TRUE(run.DrawnAt("rt_hlp1", kWhole));
  run.Click(kPlay);  // help has no buttons
  EXPECT_EQ(Menu()->ind, menu::kHelp);
  run.Key(eng::KeyCode::Escape);
  EXPECT_EQ(Menu()->ind, menu::kTitle);
  run.Click(kShop);
  run.Click(kNextDrone);
  run.Key(eng::KeyCode::Escape);
  EXPECT_EQ(Menu()->ind, menu::kTitle);
  EXPECT_FALSE(run.engine->quitRequested());
  run.Key(eng::KeyCode::JoystickButton1);  // the pad's back button
  EXPECT_TRUE(run.engine->quitRequested());
}

TEST(MenuCanvas, StretchesOverAnyScreenAndIsPressedWhereItIsDrawn) {
  TourRun run(640, 480);
  run.Open("menu");
  // Stretched, not letterboxed: x by 0.5, y by 0.6.
  const auto play = run.Pictures("rt_play_btn_normal");
  ASSERT_EQ(play.size(), 1u);
  EXPECT_FLOAT_EQ(play[0]->rect.x, 465);
  EXPECT_FLOAT_EQ(play[0]->rect.y, 270);
  EXPECT_FLOAT_EQ(play[0]->rect.width, 130);
  EXPECT_FLOAT_EQ(play[0]->rect.height, 60.6f);
  run.Click(kPlay);
  EXPECT_EQ(eng::FindObjectOfType<menu>()->ind, menu::kGrid);
}

// The drone holder of the game scene shows the one model chosen in the shop.
TEST(Choonga, ShowsTheChosenModelOnly) {
  for (int dnum : {0, 1, 2, 3, 4, -1, 5}) {
    TourRun run;
    eng::Settings::SetInt("dnum", dnum);
    eng::World& w = run.engine->world();
    eng::GameObject* holder = w.CreateObject("Drones");
    holder->SetActive(false);
    std::vector<eng::GameObject*> models;
    for (int i = 0; i < 5; ++i) models.push_back(w.CreateObject("Drone" + std::to_string(i + 1), &holder->transform()));
    models[3]->SetActive(false);  // as a scene might leave them
    auto* c = holder->AddComponent<choonga>();
    c->drone1 = models[0]->ref();
    c->drone2 = models[1]->ref();
    c->drone3 = models[2]->ref();
    c->drone4 = models[3]->ref();
    c->drone5 = models[4]->ref();
    holder->SetActive(true);  // wakes it
    for (int i = 0; i < 5; ++i) {
      const bool expected = dnum >= 0 && dnum < 5 ? i == dnum : i != 3;
      EXPECT_EQ(models[i]->activeSelf(), expected) << "dnum " << dnum << ", model " << i;
    }
  }
}

}  // namespace

namespace {

// Every screen can be worked with the pad alone: the stick or d-pad moves the
// focus, A presses, B goes back.
TEST_F(MenuTest, PadAlonePlaysALevelAndBuysADrone) {
  Open({{"0", 3}, {"1", 2}});
  run.Key(eng::KeyCode::DownArrow);  // the d-pad: shows the focus on PLAY
  run.Key(eng::KeyCode::JoystickButton0);
  ASSERT_EQ(Menu()->ind, menu::kGrid);
  run.Key(eng::KeyCode::JoystickButton1);
  ASSERT_EQ(Menu()->ind, menu::kTitle);

  run.Key(eng::KeyCode::DownArrow);  // PLAY to SHOP
  run.Key(eng::KeyCode::JoystickButton0);
  ASSERT_EQ(Menu()->ind, menu::kShop);
  // The shop's first button is the next-drone arrow (HANDY is selected).
  run.Key(eng::KeyCode::JoystickButton0);
  ASSERT_EQ(Menu()->ssind, 1);
  run.input->PadAxis(1, 0.9f);  // stick down to the buy button
  run.Step();
  run.input->PadAxis(1, 0);
  run.Step();
  run.Key(eng::KeyCode::JoystickButton0);
  EXPECT_EQ(run.Int("drone2"), 1);
  run.Key(eng::KeyCode::JoystickButton1);
  ASSERT_EQ(Menu()->ind, menu::kTitle);

  run.Key(eng::KeyCode::JoystickButton0);  // a new screen focuses its first button, PLAY
  ASSERT_EQ(Menu()->ind, menu::kGrid);
  run.Key(eng::KeyCode::RightArrow);  // from tile 0 to tile 1
  run.Key(eng::KeyCode::JoystickButton0);
  EXPECT_TRUE(Menu()->loding);
  EXPECT_EQ(run.Int("desi_lvl"), 1);
}

TEST_F(MenuTest, TouchPressesTheButtonsToo) {
  Open();
  const Rect r = run.OnScreen(kPlay);
  const float x = r.x + r.width / 2, y = 800 - (r.y + r.height / 2);
  run.input->TouchEvent(3, eng::TouchPhase::Began, x, y);
  run.Step();
  run.input->TouchEvent(3, eng::TouchPhase::Ended, x, y);
  run.Step(2);
  EXPECT_EQ(Menu()->ind, menu::kGrid);
}

}  // namespace

namespace {

bool Overlaps(const eng::Rect& a, const eng::Rect& b) {
  return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
         std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

}  // namespace

// The title's way back to the opening screen: drawn on the title only, clear
// of the title picture and of its other buttons, and it loads the opening.
TEST_F(MenuTest, TitleButtonBackToTheOpeningScreenStandsClearAndWorks) {
  Open();
  const eng::Rect home = menu::HomeRect();
  EXPECT_EQ(ButtonsAt(home, "op_home_tour"), 1);
  for (const Rect& other : {kPlay, kShop, kHelp, Rect{610, 50, 616, 342}}) EXPECT_FALSE(Overlaps(home, other));
  run.Click(kPlay);
  EXPECT_EQ(ButtonsAt(home, "op_home_tour"), 0) << "the level grid has no way home of its own";
  run.Key(eng::KeyCode::Escape);
  run.Click(home);
  run.Step();
  EXPECT_EQ(run.engine->sceneName(), "Opening");
}
