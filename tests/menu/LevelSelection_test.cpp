// Level pages, lock display and advert unlock on a small fixture: eighteen
// bare button pairs, three pages, the board and its button, the manager.
#include <set>

#include "MenuFixture.h"
#include "core/Progress.h"
#include "menu/AdManager.h"
#include "menu/LevelSelevtion.h"

namespace {

// Everything is wired before the first frame, because the page script hides its pages and reads
// the keys from that frame on. The raw pointers below stay valid only while `run` keeps its
// engine.
struct LevelFixture {
  // `start`: run the first frame at once; without it the test writes keys first.
  explicit LevelFixture(const MenuSetup& s = {}, bool start = true) : run(s) {
    eng::World& w = run.engine->world();
    pages = w.CreateObject("Pages")->AddComponent<LevelSelevtion>();
    for (int p = 0; p < 3; ++p) pages->Panel.push_back(w.CreateObject("Page" + std::to_string(p))->ref());
    for (int level = 0; level < progress::kLevelCount; ++level) {
      // As the scene must start: locked shown, unlocked hidden.
      eng::GameObject* open = w.CreateObject("Unlocked" + std::to_string(level));
      open->SetActive(false);
      pages->de_aztec_UnLockedButton.push_back(open->ref());
      pages->de_aztec_LockedButton.push_back(w.CreateObject("Locked" + std::to_string(level))->ref());
    }
    board = w.CreateObject("UnlockBoard");
    board->SetActive(false);
    pages->UnlockBoard = board->ref();
    // As a child of the hidden board, the button is inactive in the hierarchy until the board is
    // shown.
    eng::GameObject* b = w.CreateObject("UnlockButton", &board->transform());
    unlockButton = b->AddComponent<eng::Button>();
    pages->UnlockButton = eng::Ref<eng::Button>(unlockButton);
    manager = w.CreateObject("AdManager")->AddComponent<AdManager>();
    if (start) run.Step();
  }
  bool Open(int level) const {
    return pages->de_aztec_UnLockedButton[level]->activeSelf() && !pages->de_aztec_LockedButton[level]->activeSelf();
  }
  // Not the negation of Open: a level showing both buttons or neither fails both tests, which is
  // what OpenLevels checks for.
  bool Closed(int level) const {
    return !pages->de_aztec_UnLockedButton[level]->activeSelf() && pages->de_aztec_LockedButton[level]->activeSelf();
  }
  std::set<int> OpenLevels() const {
    std::set<int> out;
    for (int level = 0; level < progress::kLevelCount; ++level) {
      EXPECT_TRUE(Open(level) || Closed(level)) << "level " << level << " shows both or neither";
      if (Open(level)) out.insert(level);
    }
    return out;
  }
  // Presses the board's unlock button while the board is up.
  void PressUnlock() {
    // Shows the board without ShowUnLockBoard, so unlockNum keeps the number of the board opened
    // last. A failed ASSERT leaves only this helper; the calling test carries on.
    board->SetActive(true);
    ASSERT_TRUE(unlockButton->Press());
  }

  MenuRun run;
  LevelSelevtion* pages = nullptr;
  eng::GameObject* board = nullptr;
  eng::Button* unlockButton = nullptr;
  AdManager* manager = nullptr;
};

// Key numbers run one above level indexes: dust_Level5 opens level 4. Only the value 1 opens a
// level, except that level 0 is also open while its key is missing; a stored 2 or -1 closes it.
TEST(LevelPages, LockDisplayFollowsTheKeys) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> keys;
    std::set<int> open;
  };
  const Case cases[] = {
      {"fresh installation", {}, {0}},
      {"first key written 1", {{"dust_Level1", 1}}, {0}},
      {"first key holding 2", {{"dust_Level1", 2}}, {}},
      {"first key holding -1", {{"dust_Level1", -1}}, {}},
      {"level 4 won into", {{"dust_Level5", 1}}, {0, 4}},
      {"last level", {{"dust_Level18", 1}}, {0, 17}},
      {"a key holding 2 stays locked", {{"dust_Level3", 2}}, {0}},
      {"a key holding 0 stays locked", {{"dust_Level2", 0}}, {0}},
      {"the key after the last level is read by none", {{"dust_Level19", 1}}, {0}},
      {"several", {{"dust_Level2", 1}, {"dust_Level3", 1}, {"dust_Level10", 1}}, {0, 1, 2, 9}},
  };
  for (const Case& c : cases) {
    // A new fixture per case brings a fresh settings folder, so keys from one case cannot open
    // levels in the next. Keys are written after it is built, because its engine set-up installs
    // the settings.
    LevelFixture f({}, /*start=*/false);
    for (const auto& [key, value] : c.keys) eng::Settings::SetInt(key, value);
    f.run.Step();
    EXPECT_EQ(f.OpenLevels(), c.open) << c.what;
  }
}

TEST(LevelPages, AKeyWrittenShowsFromTheNextFrameAndNeverLocksAgain) {
  LevelFixture f;
  eng::Settings::SetInt("dust_Level8", 1);
  EXPECT_TRUE(f.Closed(7));
  f.run.Step();
  EXPECT_TRUE(f.Open(7));
  // Only ever unlocks: a later lock value does not swap the buttons back.
  eng::Settings::SetInt("dust_Level8", 0);
  f.run.Step();
  EXPECT_TRUE(f.Open(7));
}

TEST(LevelPages, OnlyOnePageAfterAnyPageButton) {
  struct Case {
    std::vector<const char*> presses;
    int page;
  };
  // Each handler goes to a fixed page, not one step from the current one: NextPenal02 shows page 2
  // even straight from page 0, and BackPanal02 then shows page 1.
  const Case cases[] = {
      {{}, 0},
      {{"NextPenal01"}, 1},
      {{"NextPenal02"}, 2},
      {{"NextPenal02", "BackPanal02"}, 1},
      {{"NextPenal01", "BackPanal01"}, 0},
      {{"NextPenal01", "NextPenal02", "BackPanal02", "BackPanal01"}, 0},
  };
  for (const Case& c : cases) {
    LevelFixture f;
    std::string seq;
    for (const char* m : c.presses) {
      ASSERT_TRUE(f.pages->CallMethod(m)) << m;
      seq += std::string(m) + " ";
    }
    for (int p = 0; p < 3; ++p) EXPECT_EQ(f.pages->Panel[p]->activeSelf(), p == c.page) << seq << "page " << p;
  }
}

TEST(LevelPages, StartHidesPagesOneAndTwoOnly) {
  MenuRun run;
  auto* pages = run.engine->world().CreateObject("Pages")->AddComponent<LevelSelevtion>();
  for (int p = 0; p < 3; ++p) pages->Panel.push_back(run.engine->world().CreateObject("P" + std::to_string(p))->ref());
  // Hidden before the first frame, since with page 0 shown a start that leaves it alone would look
  // the same as one that forces it on.
  pages->Panel[0]->SetActive(false);
  run.Step();
  for (int p = 0; p < 3; ++p) EXPECT_FALSE(pages->Panel[p]->activeSelf()) << p;
}

TEST(LevelUnlock, WatchedAdvertUnlocksTheBoardsLevel) {
  LevelFixture f;
  f.pages->ShowUnLockBoard("5");
  EXPECT_TRUE(f.board->activeSelf());
  EXPECT_EQ(LevelSelevtion::unlockNum, "5");

  ASSERT_TRUE(f.unlockButton->Press());
  EXPECT_FALSE(f.board->activeSelf()) << "hidden before the advert plays";
  EXPECT_TRUE(MenuRun::Logged("-------------广告-------------"));
  EXPECT_EQ(f.run.HostCalls("GameVideo1(1)"), 1);
  // The press only starts the video; the key is written when it ends.
  EXPECT_EQ(f.run.Int("dust_Level5"), 0);

  // Rounds to 10 frames of 0.02 s, while the video needs about 5.
  f.run.StepSeconds(0.2f);  // the video runs 0.1 s
  EXPECT_EQ(f.run.Int("dust_Level5"), 1);
  f.run.Step();
  EXPECT_EQ(f.OpenLevels(), (std::set<int>{0, 4}));
}

TEST(LevelUnlock, TheAdvertUnlocksTheBoardOpenedLast) {
  // A 0.5 s video lasts about 25 frames, so it is still running when the second board opens. The
  // callback uses unlockNum as it stands when the video ends, not when the button was pressed, so
  // key 10 is written.
  LevelFixture f({.adDelay = 0.5f});
  f.pages->ShowUnLockBoard("5");
  f.PressUnlock();
  f.run.Step();
  f.pages->ShowUnLockBoard("10");  // before the first video ends
  f.run.StepSeconds(1.f);
  EXPECT_EQ(f.run.Int("dust_Level10"), 1);
  EXPECT_EQ(f.run.Int("dust_Level5"), 0);
  EXPECT_EQ(f.OpenLevels(), (std::set<int>{0, 9}));
}

TEST(LevelUnlock, SkippedAdvertLeavesTheLevelLockedAndTheBoardClosed) {
  LevelFixture f({.ads = "skip"});
  f.pages->ShowUnLockBoard("5");
  ASSERT_TRUE(f.unlockButton->Press());
  f.run.StepSeconds(1.f);
  EXPECT_FALSE(f.board->activeSelf());
  EXPECT_EQ(f.run.Int("dust_Level5"), 0);
  EXPECT_EQ(f.OpenLevels(), (std::set<int>{0}));
  // The player may try again.
  f.pages->ShowUnLockBoard("5");
  EXPECT_TRUE(f.board->activeSelf());
  // Still the one call from the first press: opening the board starts no advert by itself.
  EXPECT_EQ(f.run.HostCalls("GameVideo1(1)"), 1);
}

TEST(LevelUnlock, TheAKeyUnlocksOnlyInDevelopmentRuns) {
  for (bool dev : {false, true}) {
    LevelFixture f({.development = dev});
    f.pages->ShowUnLockBoard("7");
    // Sent before the step so that this frame sees the key go down; the unlock button is never
    // pressed.
    f.run.input->KeyEvent(eng::KeyCode::A, true);
    f.run.Step();
    EXPECT_EQ(f.run.Int("dust_Level7"), dev ? 1 : 0) << "development " << dev;
    EXPECT_EQ(f.run.HostCalls("GameVideo1(1)"), 0) << "no advert for the shortcut";
  }
}

TEST(LevelUnlock, WithNoBoardOpenedTheCallbackWritesAKeyNoPageReads) {
  LevelFixture f;
  // MenuRun resets the class-wide unlockNum to "0", so no number is left over from an earlier
  // test. The callback builds dust_Level0 from it, while the pages' keys start at dust_Level1.
  f.manager->UnlockCallBack();
  EXPECT_EQ(f.run.Int("dust_Level0"), 1);
  f.run.Step();
  EXPECT_EQ(f.OpenLevels(), (std::set<int>{0}));
}

}  // namespace
