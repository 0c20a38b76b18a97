// What the player sees, rendered for real (a private X server, Mesa's software
// GL): the menu, a mission in flight with its heads-up display, and the win
// panel, on the road the autoplay pilot takes. Each frame must show a picture
// (not one flat colour), the three must differ, and the widgets they are about
// must be drawn where the interface lays them out. The PNGs are left in the
// build folder for a look; nothing of them is kept in the source tree.
#include <stb/stb_image.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "tests/demo/DemoFixture.h"
#include "tests/render/Xvfb.h"
#include "tests/screens/ShotSize.h"
#include "missions/DropButtonScript.h"
#include "engine/settings/Settings.h"

namespace {

using demo::DemoEngine;
namespace fs = std::filesystem;

using shots::kHeight;
using shots::kWidth;
// Channel difference that counts a pixel as changed.
constexpr int kChanged = 24;

struct Shot {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

bool Differs(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > kChanged) return true;
  return false;
}

// Share of the image taken by its most common colour, and how many colours
// (to 5 bits a channel) it holds.
std::pair<double, std::size_t> Flatness(const Shot& s) {
  std::map<int, int> counts;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const auto c = s.at(x, y);
      ++counts[(c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3)];
    }
  int top = 0;
  for (const auto& [k, n] : counts) top = std::max(top, n);
  return {static_cast<double>(top) / (s.w * s.h), counts.size()};
}

// Share of pixels that changed between two shots (inside `r` when given).
double Changed(const Shot& a, const Shot& b, eng::Rect r = {}) {
  if (r.width <= 0) r = {0, 0, static_cast<float>(a.w), static_cast<float>(a.h)};
  int changed = 0, all = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(a.h, int(r.y + r.height)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(a.w, int(r.x + r.width)); ++x, ++all)
      changed += Differs(a.at(x, y), b.at(x, y));
  return all ? static_cast<double>(changed) / all : 0;
}

std::array<double, 3> Mean(const Shot& s, eng::Rect r) {
  std::array<double, 3> sum{0, 0, 0};
  int n = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(s.h, int(r.y + r.height)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(s.w, int(r.x + r.width)); ++x, ++n) {
      const auto c = s.at(x, y);
      for (int k = 0; k < 3; ++k) sum[k] += c[k];
    }
  for (auto& v : sum) v /= std::max(1, n);
  return sum;
}

// A widget is drawn: its rectangle looks unlike the band around it.
bool StandsOut(const Shot& s, eng::Rect r) {
  const float m = 12;
  const auto inside = Mean(s, {r.x + 4, r.y + 4, r.width - 8, r.height - 8});
  const std::array<eng::Rect, 4> around = {eng::Rect{r.x - m, r.y - m, r.width + 2 * m, m - 2},
                                           eng::Rect{r.x - m, r.y + r.height + 2, r.width + 2 * m, m - 2},
                                           eng::Rect{r.x - m, r.y, m - 2, r.height},
                                           eng::Rect{r.x + r.width + 2, r.y, m - 2, r.height}};
  for (const auto& band : around) {
    const auto out = Mean(s, band);
    double d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(inside[k] - out[k]));
    if (d > kChanged) return true;
  }
  return false;
}

void ExpectAPicture(const Shot& s, const std::string& what) {
  ASSERT_EQ(s.w, kWidth) << what;
  ASSERT_EQ(s.h, kHeight) << what;
  const auto [top, colours] = Flatness(s);
  EXPECT_LT(top, 0.95) << what << ": one colour covers nearly all of the frame";
  EXPECT_GE(colours, 24u) << what << ": hardly any colours";
}

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) GTEST_SKIP() << why;
    run = std::make_unique<DemoEngine>();
    eng::Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    window.reset();
    if (run) {
      EXPECT_TRUE(run->engine->errors().empty()) << run->engine->errors().front();
    }
    run.reset();
  }

  // Renders the next frame into a hidden window of the game's size and reads it back.
  Shot Capture(const std::string& name) {
    Shot s;
    std::string error;
    eng::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    window = eng::Window::Open(o, &error);
    EXPECT_TRUE(window) << error;
    if (!window) return s;
    EXPECT_TRUE(window->AttachRenderer(*run->engine));
    run->Frame();
    auto* render = run->engine->Get<eng::RenderModule>();
    EXPECT_TRUE(render->ReadScreen(s.px, s.w, s.h));
    EXPECT_TRUE(render->SaveScreenshot(fs::path(DH_BINARY_DIR) / ("screens_" + name + ".png")));
    // Frames between the shots run without drawing.
    window.reset();
    return s;
  }

  eng::Rect RectOf(const std::string& path) { return RectOf(run->engine->world().FindIncludingInactive(path)); }
  static eng::Rect RectOf(eng::GameObject* go) {
    EXPECT_NE(go, nullptr);
    eng::UIElement* w = nullptr;
    if (go)
      for (const auto& c : go->components())
        if ((w = eng::UIElement::From(c.get()))) break;
    EXPECT_NE(w, nullptr) << (go ? go->path() : "");
    return w ? w->screenRect() : eng::Rect{};
  }

  // Frames until `ready` holds or the pilot is through; false if it never held.
  bool Until(AutoPilot* pilot, const std::function<bool()>& ready) {
    for (int i = 0; i < 10000; ++i) {
      if (ready()) return true;
      if (pilot->stage() == AutoPilot::Stage::Done || pilot->stage() == AutoPilot::Stage::Failed) return false;
      run->Frame();
    }
    return false;
  }

  std::unique_ptr<DemoEngine> run;
  std::unique_ptr<eng::Window> window;
};

TEST_F(Screens, MenuFlightAndWinPanelAreDrawn) {
  run->Menu();
  AutoPilot* pilot = run->AddPilot(11);  // the shortest flight: a book from the shelf to the chair
  ASSERT_NE(pilot, nullptr);
  // The mission's pieces, found as the game finds them.
  auto winPanel = [] {
    auto* outcome = eng::FindObjectOfType<TimeScaleMissionFale>();
    return outcome && outcome->TwoObject.size() > 1 ? outcome->TwoObject[1].get() : nullptr;
  };

  run->Frame();
  const Shot menu = Capture("menu");
  ExpectAPicture(menu, "menu");
  EXPECT_TRUE(StandsOut(menu, RectOf("/Canvas/MainPanel/PlayButton"))) << "the play button is not drawn";

  ASSERT_TRUE(Until(pilot, [&] { return pilot->stage() == AutoPilot::Stage::Carry; })) << pilot->failure();
  for (int i = 0; i < 40; ++i) run->Frame();  // on the way, the book under the magnet
  const Shot flight = Capture("flight");
  ExpectAPicture(flight, "flight");
  const SliderUpDown* altitude = eng::FindObjectOfType<SliderUpDown>();
  ASSERT_NE(altitude, nullptr);
  const DropButtonScript* drop = eng::FindObjectOfType<DropButtonScript>();
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(altitude->Controller.get(), nullptr);
  ASSERT_NE(altitude->JoyStickControl.get(), nullptr);
  for (eng::GameObject* widget :
       {&altitude->Controller.get()->gameObject(), altitude->JoyStickControl.get(), &drop->gameObject()})
    EXPECT_TRUE(StandsOut(flight, RectOf(widget))) << widget->path() << " is not drawn";

  ASSERT_TRUE(Until(pilot, [&] { return winPanel() && winPanel()->activeInHierarchy(); })) << pilot->failure();
  const Shot win = Capture("win");
  ExpectAPicture(win, "win");
  const eng::Rect panel = RectOf(winPanel());
  EXPECT_TRUE(StandsOut(win, panel)) << "the win panel is not drawn";
  EXPECT_GT(Changed(flight, win, panel), 0.5) << "the win panel's place looks as it did in flight";

  // Three different pictures.
  EXPECT_GT(Changed(menu, flight), 0.3);
  EXPECT_GT(Changed(menu, win), 0.3);
  EXPECT_GT(Changed(flight, win), 0.05);

  // The pilot carries on through the next button as it does without a window.
  ASSERT_TRUE(Until(pilot, [] { return false; }) || pilot->stage() == AutoPilot::Stage::Done) << pilot->failure();
}

// The program's own screenshot option, as a player's run with a window starts.
TEST_F(Screens, ScreenshotOptionWritesTheMenu) {
  const fs::path png = fs::path(DH_BINARY_DIR) / "screens_option.png";
  fs::remove(png);
  const fs::path dataDir = demo::FreshDir("dh_screens_data");
  eng::app::Options o;
  std::ostringstream out, err;
  ASSERT_FALSE(eng::app::Parse({"--screenshot", png.string(), "--frames", "3", "--size",
                                std::to_string(kWidth) + "x" + std::to_string(kHeight), "--content",
                                (std::filesystem::path(DH_SOURCE_DIR) / "content").string(), "--data-dir", dataDir.string(), "--log",
                                (dataDir / "log.txt").string()},
                               o));
  run.reset();  // one engine at a time
  EXPECT_EQ(eng::app::Run(o, out, err), 0) << err.str();
  eng::Log::CloseFile();
  int n = 0;
  Shot s;
  std::uint8_t* data = stbi_load(png.string().c_str(), &s.w, &s.h, &n, 4);
  ASSERT_NE(data, nullptr) << "no PNG written";
  s.px.assign(data, data + static_cast<std::size_t>(s.w) * s.h * 4);
  stbi_image_free(data);
  ExpectAPicture(s, "the --screenshot menu");
  std::error_code ec;
  fs::remove_all(dataDir, ec);
}

}  // namespace

// In a development run the mission's pick ray is among the lines drawn over
// the frame, straight down from under the magnet; a player's run draws none.
TEST_F(Screens, DevelopmentRunShowsThePickRay) {
  for (const bool development : {true, false}) {
    SCOPED_TRACE(development ? "--dev" : "a player's run");
    run.reset();  // one engine at a time
    run = std::make_unique<DemoEngine>(development);
    eng::Screen::SetSize(kWidth, kHeight);
    eng::Settings::SetInt("LevelSelection", 0);
    run->engine->LoadSceneNow("GamePlayUpDateWorking");
    run->Frame();
    std::string error;
    eng::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    window = eng::Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->AttachRenderer(*run->engine));
    run->Frame();
    const auto& lines = run->engine->Get<eng::RenderModule>()->debugLines();
    eng::GameObject* origin = run->engine->world().FindIncludingInactive("/Drone/Megnet/RayCasting Object");
    ASSERT_NE(origin, nullptr);
    const eng::Vector3 from = origin->transform().position();
    const bool shown = std::any_of(lines.begin(), lines.end(), [&](const eng::DebugLine& l) {
      const eng::Vector3 d = l.to - l.from;
      return glm::length(l.from - from) < 1e-4f && d.y < 0 && std::fabs(d.x) < 1e-4f && std::fabs(d.z) < 1e-4f;
    });
    EXPECT_EQ(shown, development);
    if (!development) { EXPECT_TRUE(lines.empty()); }
    window.reset();
    run.reset();
  }
}
