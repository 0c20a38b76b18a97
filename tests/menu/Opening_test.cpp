// The opening screen as a player meets it: its cards open the three games,
// each game's first screen has a button back, the back key leaves through the
// host, the options keep the volume and say when there is no window to make
// full screen, and nothing on either page overlaps or outgrows its box.
#include <imgui.h>

#include <fstream>
#include <sstream>

#include "MenuFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/ui/InterfaceFont.h"
#include "menu/OpeningMenu.h"
#include "roomtour/menu.h"

namespace {

namespace font = eng::interface_font;

// A canvas point of the opening screen as a timeline's pointer gives it
// (origin bottom left); the headless screen is the canvas.
std::string At(const eng::Rect& r) {
  const float x = r.x + r.width / 2, y = 800 - (r.y + r.height / 2);
  return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

struct Opening : ::testing::Test {
  MenuRun run;
  void Open() {
    run.engine->LoadSceneNow("Opening");
    // The pointer moving hides a focus the keys or the pad left from before.
    run.input->MouseMove(static_cast<float>(5 + moves_++ % 2), 5);
    run.Step(2);
    ASSERT_NE(eng::FindObjectOfType<OpeningMenu>(), nullptr);
  }
  OpeningMenu* Menu() const { return eng::FindObjectOfType<OpeningMenu>(); }
  int moves_ = 0;
  void ClickAt(const eng::Rect& screen) {
    const float x = screen.x + screen.width / 2, y = 800 - (screen.y + screen.height / 2);
    run.input->MouseMove(x, y);
    run.input->MouseButton(0, true);
    run.Step();
    run.input->MouseMove(x, y);
    run.input->MouseButton(0, false);
    run.Step(2);
  }
  void Key(eng::KeyCode k) {
    run.input->KeyEvent(k, true);
    run.Step();
    run.input->KeyEvent(k, false);
    run.Step(2);
  }
  // This frame's immediate-mode button with that text, if drawn.
  const eng::DrawItem* ButtonLabelled(const std::string& text) const {
    for (const auto& d : run.ui->immediateItems())
      if (d.kind == eng::DrawKind::Button && d.text == text) return &d;
    return nullptr;
  }
};

// A recorded walk by the pointer alone: each card, then each game's own way
// back, in one timeline.
TEST_F(Opening, PointerTimelineOpensEachGameAndComesBack) {
  const eng::Rect allGames{20, 705, 233, 74};                  // the delivery menu's, at 1280 x 800
  const eng::Rect tourHome = menu::HomeRect();                 // canvas = screen at 1280 x 800
  const eng::Rect airBack{490, 406, 300, 44};                  // the air-combat menu's Back
  const std::string file = (run.dataDir / "walk.txt").string();
  std::filesystem::create_directories(run.dataDir);
  {
    std::ofstream t(file);
    int f = 0;
    auto click = [&](const std::string& at) {
      t << f << " mouse move " << at << "\n" << f + 2 << " mouse down 0\n" << f + 3 << " mouse up 0\n";
      f += 20;
    };
    click(At(OpeningMenu::CardRect(0)));
    click(At(allGames));
    click(At(OpeningMenu::CardRect(1)));
    click(At(tourHome));
    click(At(OpeningMenu::CardRect(2)));
    click(At(airBack));
    t << f << " quit\n";
  }
  run.input->LoadTimeline(file);
  run.engine->LoadSceneNow("Opening");
  std::vector<std::string> visited{run.engine->sceneName()};
  for (int i = 0; i < 200 && !run.engine->quitRequested(); ++i) {
    run.Step();
    if (run.engine->sceneName() != visited.back()) visited.push_back(run.engine->sceneName());
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Opening", "ManuBackUp", "Opening", "menu", "Opening", "Mainmenu",
                                               "Opening"}));
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

// Touch, the keyboard's focus and the pad's focus open a card as the mouse does.
TEST_F(Opening, TouchKeysAndPadOpenACard) {
  struct Case {
    const char* how;
    std::function<void(Opening&)> act;
    const char* scene;
  } cases[] = {
      {"the pad's stick and A", [](Opening& t) {
         t.run.input->PadAxis("LeftX", 1);
         t.run.Step();
         t.run.input->PadAxis("LeftX", 0);
         t.run.Step(2);
         t.Key(eng::KeyCode::JoystickButton0);
       }, "ManuBackUp"},
      {"touch on the last card", [](Opening& t) {
         const eng::Rect c = OpeningMenu::CardRect(2);
         const float x = c.x + c.width / 2, y = 800 - (c.y + c.height / 2);
         t.run.input->TouchEvent(0, eng::TouchPhase::Began, x, y);
         t.run.Step();
         t.run.input->TouchEvent(0, eng::TouchPhase::Ended, x, y);
         t.run.Step(2);
       }, "Mainmenu"},
      {"arrows and Return", [](Opening& t) {
         t.Key(eng::KeyCode::RightArrow);  // the focus shows on the first card
         t.Key(eng::KeyCode::RightArrow);
         t.Key(eng::KeyCode::Return);
       }, "menu"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    Open();
    c.act(*this);
    run.Step(2);
    EXPECT_EQ(run.engine->sceneName(), c.scene);
  }
}

TEST_F(Opening, BackKeyLeavesTheOptionsThenTheGameThroughTheHost) {
  Open();
  ClickAt(OpeningMenu::OptionsButtonRect());
  ASSERT_EQ(Menu()->Page, OpeningMenu::kOptions);
  Key(eng::KeyCode::Escape);
  EXPECT_EQ(Menu()->Page, OpeningMenu::kTitle);
  EXPECT_FALSE(run.engine->quitRequested());
  EXPECT_EQ(run.HostCalls("VoxToAndroidExit()"), 0);
  Key(eng::KeyCode::JoystickButton1);  // the pad's B
  EXPECT_EQ(run.HostCalls("VoxToAndroidExit()"), 1);
  EXPECT_TRUE(run.Logged("opening: leaving the game"));
  EXPECT_TRUE(run.engine->quitRequested()) << "the desktop host ends the game when asked to leave";
}

TEST_F(Opening, QuitButtonAsksTheHostToLeave) {
  Open();
  ClickAt(OpeningMenu::QuitButtonRect());
  EXPECT_EQ(run.HostCalls("VoxToAndroidExit()"), 1);
}

// The room tour's title keeps its back key: it quits the game, no way round
// through the opening screen.
TEST_F(Opening, RoomTourTitleStillQuitsOnTheBackKey) {
  run.engine->LoadSceneNow("menu");
  run.Step(2);
  Key(eng::KeyCode::Escape);
  EXPECT_TRUE(run.engine->quitRequested());
  EXPECT_EQ(run.engine->sceneName(), "menu");
}

TEST_F(Opening, VolumeButtonsSetTheMasterGainAndTheStoreKeepsIt) {
  Open();
  ClickAt(OpeningMenu::OptionsButtonRect());
  const eng::DrawItem* minus = ButtonLabelled("-");
  ASSERT_NE(minus, nullptr);
  const eng::Rect r = minus->rect;
  for (int i = 0; i < 3; ++i) ClickAt(r);
  EXPECT_NEAR(eng::AudioListener::volume, 0.7f, 1e-5f);
  EXPECT_NEAR(eng::Settings::GetFloat(eng::AudioModule::kMasterVolumeKey, -1), 0.7f, 1e-5f);
  bool shown = false;
  for (const auto& d : run.ui->immediateItems()) shown = shown || d.text == "70 %";
  EXPECT_TRUE(shown) << "the page shows the new volume";
  // Down to silence and no further; up to full and no further.
  for (int i = 0; i < 12; ++i) Menu()->VolumeDown();
  EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.f);
  for (int i = 0; i < 12; ++i) Menu()->VolumeUp();
  EXPECT_FLOAT_EQ(eng::AudioListener::volume, 1.f);
  eng::AudioListener::volume = 1;
}

TEST_F(Opening, FullScreenWithoutAWindowSaysSo) {
  Open();
  ClickAt(OpeningMenu::OptionsButtonRect());
  const eng::DrawItem* button = ButtonLabelled("NOT AVAILABLE");
  ASSERT_NE(button, nullptr) << "a headless run shows full screen as not available";
  ClickAt(button->rect);
  bool said = false;
  for (const auto& d : run.ui->immediateItems()) said = said || d.text.find("no window") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_TRUE(run.Logged("opening: full screen asked for, but this run has no window"));
}

// Both pages, on a desktop window and on a phone held sideways: no two things
// drawn overlap unless one lies on a card or on the options panel, and every
// text fits its box in the interface's font.
class OpeningLayout : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(OpeningLayout, NothingOverlapsAndEveryTextFits) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  std::string error;
  ASSERT_TRUE(font::Load(std::filesystem::path(DH_SOURCE_DIR) / "content", &error)) << error;
  {
    MenuRun run;
    run.engine->LoadSceneNow("Opening");
    eng::Screen::SetSize(GetParam().first, GetParam().second);
    run.Step(2);
    OpeningMenu* m = eng::FindObjectOfType<OpeningMenu>();
    ASSERT_NE(m, nullptr);
    const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
    auto inside = [](const eng::Rect& o, const eng::Rect& i) {
      return i.x >= o.x - 1 && i.y >= o.y - 1 && i.x + i.width <= o.x + o.width + 1 &&
             i.y + i.height <= o.y + o.height + 1;
    };
    auto overlap = [](const eng::Rect& a, const eng::Rect& b) {
      return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 1 &&
             std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 1;
    };
    for (int page : {OpeningMenu::kTitle, OpeningMenu::kOptions})
      for (int tab = 0; tab < (page == OpeningMenu::kOptions ? OpeningMenu::kCards : 1); ++tab) {
        m->Page = page;
        m->ControlsTab = tab;
        run.Step(2);
        SCOPED_TRACE("page " + std::to_string(page) + " tab " + std::to_string(tab));
        std::vector<eng::DrawItem> items = run.ui->immediateItems();
        // Holders: the backdrop, the cards, the options panel; the rest must stay apart.
        std::vector<eng::Rect> holders;
        std::vector<const eng::DrawItem*> parts;
        for (const auto& d : items) {
          const bool backdrop = d.rect.width >= sw * 0.95f && d.rect.height >= sh * 0.95f;
          const bool card = d.kind == eng::DrawKind::Button && d.text.empty();
          const bool panel = d.picture && std::string(d.pictureName) == "op_panel";
          if (backdrop) continue;
          if (card || panel) holders.push_back(d.rect);
          else parts.push_back(&d);
          EXPECT_GE(d.rect.x, -1.f);
          EXPECT_GE(d.rect.y, -1.f);
          EXPECT_LE(d.rect.x + d.rect.width, sw + 1);
          EXPECT_LE(d.rect.y + d.rect.height, sh + 1);
        }
        for (std::size_t i = 0; i < holders.size(); ++i)
          for (std::size_t j = i + 1; j < holders.size(); ++j) EXPECT_FALSE(overlap(holders[i], holders[j]));
        for (std::size_t i = 0; i < parts.size(); ++i) {
          bool held = false;
          for (const auto& h : holders) held = held || inside(h, parts[i]->rect);
          for (const auto& h : holders)
            EXPECT_TRUE(!overlap(h, parts[i]->rect) || inside(h, parts[i]->rect))
                << "\"" << parts[i]->text << "\" half on a card or the panel";
          for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(parts[i]->rect, parts[j]->rect))
                << "\"" << parts[i]->text << "\" " << parts[i]->pictureName << " over \"" << parts[j]->text << "\" "
                << parts[j]->pictureName;
          (void)held;
          if (parts[i]->text.empty()) continue;
          font::For(parts[i]->fontSize);
          font::Bake();
          const eng::Vector2 size =
              font::Measure(parts[i]->text, parts[i]->fontSize, parts[i]->wordWrap ? parts[i]->rect.width : 0);
          EXPECT_LE(size.x, parts[i]->rect.width + 1) << parts[i]->text;
          EXPECT_LE(size.y, parts[i]->rect.height + 1) << parts[i]->text;
        }
      }
  }
  ImGui::DestroyContext(ctx);
  font::Unload();
}

INSTANTIATE_TEST_SUITE_P(Screens, OpeningLayout, ::testing::Values(std::pair{1280, 800}, std::pair{800, 360}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
