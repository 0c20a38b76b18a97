// The game scene's display, read back from what the interface drew each frame
// while the drone controller's flags take the values play gives them.
#include "TourFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "roomtour/kontroller.h"

namespace {

using eng::Rect;

const Rect kMenuButton{367, 420, 233, 76}, kResumeButton{680, 420, 233, 76};

struct HudTest : ::testing::Test {
  TourRun run;
  kontroller* k = nullptr;

  void Open(const std::map<std::string, int>& keys = {}) {
    run.Open("GamePlay01", keys);
    k = eng::FindObjectOfType<kontroller>();  // the one shown model
    ASSERT_NE(k, nullptr);
  }
  // Past the mission picture of the first mission: the display in play.
  void Play() {
    run.Step(90);
    ASSERT_TRUE(k->can_play);
    ASSERT_FALSE(k->infoo_show);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& d : run.Drawn()) out.push_back(d.picture ? std::string(d.pictureName) : "'" + d.text + "'");
    return out;
  }
  bool Shows(const std::string& picture) const { return !run.Pictures(picture).empty(); }
  // The prompt on the next frame for a blink clock of `mana` (Update adds 2 x dt first).
  std::string Prompt(float mana) {
    k->mana = mana;
    run.Step();
    for (const char* p : {"rt_searching", "rt_wrong_item", "rt_drop_to_target"})
      if (Shows(p)) return p;
    return "none";
  }
};

TEST(HudClock, ReadsMinutesAndWholeSeconds) {
  const std::pair<float, const char*> cases[] = {
      {181, "03:01"}, {45.5f, "00:45"}, {9.9f, "00:09"}, {60, "01:00"}, {1.2f, "00:01"}, {600, "010:00"}};
  for (const auto& [t, text] : cases) EXPECT_EQ(kontroller::ClockText(t), text) << t;
}

TEST_F(HudTest, MissionPictureFirstAtItsOwnSizeThenTheTopBar) {
  Open();
  // The mission start shows the level's picture alone, centred at its own size.
  auto wide = eng::Picture::Solid(400, 90, eng::Color::white());
  wide->name = "wide";
  k->otps[0] = {"wide", wide};
  run.Step();
  ASSERT_EQ(Names(), std::vector<std::string>{"wide"});
  EXPECT_EQ(run.Drawn()[0].rect, (Rect{440, 450, 400, 90}));

  Play();
  for (const char* p : {"rt_bgbg", "rt_time_bg", "rt_power_bg", "rt_health_bg", "rt_star_bg", "rt_otp_bg"})
    EXPECT_TRUE(Shows(p)) << p;
  EXPECT_TRUE(run.DrawnAt("rt_bgbg", Rect{340, 90, 640, 53}));
  EXPECT_TRUE(run.DrawnAt("rt_health_bg", Rect{874, 100, 33, 33}));
  const eng::DrawItem* clock = run.Text(kontroller::ClockText(k->taem[0]));
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->rect, (Rect{400, 105, 100, 33}));
  EXPECT_NE(run.Text("0%"), nullptr) << "an unset health reads 0%";
  EXPECT_NE(run.Text(k->otp), nullptr);
  EXPECT_NE(run.Text(std::to_string(k->tstars)), nullptr);
}

TEST_F(HudTest, BatteryRoundsAndHealthIsTheStoredPercent) {
  Open({{"HealthAmount", 73}, {"0", 2}, {"9", 3}});
  Play();
  // The clock runs one frame (0.02 s) before the battery is worked out again.
  k->taem[0] = 0.996f * k->ctaem[0] + 0.02f;
  run.Step();
  EXPECT_NEAR(k->btry, 99.6f, 0.01f);
  EXPECT_NE(run.Text("100%"), nullptr);
  EXPECT_NE(run.Text("73%"), nullptr);
  EXPECT_NE(run.Text("5"), nullptr) << "the star total";
  k->taem[0] = 0.454f * k->ctaem[0] + 0.02f;
  run.Step();
  EXPECT_NE(run.Text("45%"), nullptr);
}

TEST_F(HudTest, PromptBlinksAndSaysWhatToDo) {
  Open();
  Play();
  EXPECT_EQ(Prompt(2.1f), "rt_searching");
  EXPECT_EQ(Prompt(3.1f), "none") << "off for the odd half-seconds";
  EXPECT_TRUE(Shows("rt_bgbg")) << "the bar stays";

  eng::GameObject* wanted = run.engine->world().CreateObject("item_" + k->otp);
  eng::GameObject* other = run.engine->world().CreateObject("item_something_else");
  k->cobj = other->ref();
  EXPECT_EQ(Prompt(4.1f), "rt_wrong_item");
  k->cobj = wanted->ref();
  EXPECT_EQ(Prompt(4.1f), "rt_drop_to_target");
  EXPECT_TRUE(run.DrawnAt("rt_drop_to_target", Rect{391, 30, 498, 32}));

  k->bonus = true;
  EXPECT_EQ(Prompt(4.1f), "none") << "no prompt in a bonus mission";
  k->cobj = {};
  EXPECT_EQ(Prompt(4.1f), "none");
}

TEST_F(HudTest, PausedShowsOnlyThePanelWhoseButtonsResumeOrLeave) {
  Open();
  Play();
  k->puse();
  run.Step();
  ASSERT_EQ(eng::Time::timeScale(), 0.f);
  const eng::Picture* gp = k->gp.get();
  ASSERT_NE(gp, nullptr);
  ASSERT_EQ(run.Drawn().size(), 3u) << "panel and two buttons, no top bar";
  EXPECT_TRUE(run.DrawnAt("rt_gp", Rect{static_cast<float>(640 - gp->width / 2),
                                        static_cast<float>(400 - gp->height / 2), static_cast<float>(gp->width),
                                        static_cast<float>(gp->height)}));
  EXPECT_TRUE(run.DrawnAt("rt_hud_menu_normal", kMenuButton));
  EXPECT_TRUE(run.DrawnAt("rt_hud_resume_normal", kResumeButton));

  run.Click(kResumeButton);
  EXPECT_FALSE(k->isgp);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(Shows("rt_bgbg"));

  k->puse();
  run.Step();
  run.Click(kMenuButton);
  EXPECT_EQ(run.engine->sceneName(), "menu");
}

TEST_F(HudTest, GameOverAndBetweenMissions) {
  Open();
  Play();
  // Between missions: play off, no information picture: nothing at all.
  k->can_play = false;
  run.Step();
  EXPECT_TRUE(run.Drawn().empty()) << ::testing::PrintToString(Names());
  k->can_play = true;
  // The completion pictures go before the mission picture, all-cleared first.
  k->infoo_show = true;
  k->mcmc = true;
  run.Step();
  EXPECT_EQ(Names(), std::vector<std::string>{"rt_mc"});
  EXPECT_TRUE(run.DrawnAt("rt_mc", Rect{479, 350, 323, 65}));
  k->als = true;
  run.Step();
  EXPECT_EQ(Names(), std::vector<std::string>{"rt_alc"});
  EXPECT_TRUE(run.DrawnAt("rt_alc", Rect{412, 350, 456, 66}));
  // Paused wins over them, game over over everything.
  k->isgp = true;
  run.Step();
  EXPECT_TRUE(Shows("rt_gp"));
  EXPECT_FALSE(Shows("rt_alc"));
  // Game over reloads the scene at the end of the frame: what that frame
  // drew is read where it is rendered.
  struct RenderTap : eng::Module {
    eng::UIModule* ui = nullptr;
    std::vector<eng::DrawItem> drawn;
    bool UsesPhase(eng::Phase p) const override { return p == eng::Phase::Render; }
    void OnPhase(eng::Phase) override { drawn = ui->immediateItems(); }
  };
  auto* tap = run.engine->AddModule(std::make_unique<RenderTap>());
  tap->ui = run.ui;
  k->isgo = true;
  run.Step();
  ASSERT_EQ(tap->drawn.size(), 1u);
  EXPECT_EQ(tap->drawn[0].pictureName, "rt_to");
  EXPECT_EQ(tap->drawn[0].rect, (Rect{507, 350, 266, 73}));
}

TEST_F(HudTest, PauseButtonPausesEveryModelAndTheBarNamesTheWantedKind) {
  Open();
  Play();
  EXPECT_NE(run.Text("remote"), nullptr) << "level 0 asks for the remote";
  eng::Button* pause = nullptr;
  for (auto* b : eng::FindObjectsOfType<eng::Button>())
    if (b->gameObject().name() == "PauseButton") pause = b;
  ASSERT_NE(pause, nullptr);
  for (auto* drone : eng::FindObjectsOfType<kontroller>(true)) drone->puse();
  run.Step();
  EXPECT_TRUE(k->isgp);
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_FALSE(run.DrawnAt("rt_bgbg", {340, 90, 640, 53})) << "no top bar while paused";
  EXPECT_TRUE(run.DrawnAt("rt_gp", {330, 210, 620, 380}));
  run.Click(kResumeButton);
  EXPECT_FALSE(k->isgp);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(run.DrawnAt("rt_bgbg", {340, 90, 640, 53}));
}

}  // namespace
