// The room-tour menu and game rendered for real (a private X server, Mesa's
// software GL): the menu's four screens, the game in play and paused, must
// each show a picture, differ from one another, and lay nothing over a drawn
// text, measured with the font that drew it.
// Layering that is meant (the lock over a closed tile, the stars on a tile,
// the shop's rows over the drone's background, the star total running out of
// its small box) is allowed. The PNGs are left in the build folder.
#include <cstdlib>
#include <map>

#include "TourFixture.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/ui/InterfaceFont.h"
#include "roomtour/kontroller.h"
#include "roomtour/menu.h"
#include "tests/render/Xvfb.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1280, kH = 800;

struct Shot {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
};

// Share of pixels of `a` and `b` that differ clearly.
double Changed(const Shot& a, const Shot& b) {
  if (a.px.size() != b.px.size() || a.px.empty()) return 1;
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.px.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.px[i + c]) - int(b.px[i + c])));
    changed += d > 24;
  }
  return double(changed) / (a.px.size() / 4);
}

// Share of the frame taken by its most common colour.
double Flatness(const Shot& s) {
  std::map<int, int> counts;
  int top = 0;
  for (std::size_t i = 0; i < s.px.size(); i += 4)
    top = std::max(top, ++counts[(s.px[i] >> 3) << 10 | (s.px[i + 1] >> 3) << 5 | (s.px[i + 2] >> 3)]);
  return s.px.empty() ? 1 : double(top) / (s.px.size() / 4);
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
         b.y < a.y + a.height - 0.5f;
}

bool Starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Pictures that others are drawn over by design.
bool Backdrop(std::string_view pic) {
  for (const char* p : {"rt_bg", "rt_kaala", "rt_drone_bg", "rt_hlp", "rt_loading", "rt_gp"})
    if (Starts(pic, p)) return true;
  return false;
}

// The box a text takes on the screen, placed as the interface places it.
eng::Rect TextBox(const eng::DrawItem& d) {
  const eng::Rect r = d.TextArea();  // the rectangle less its style's padding
  const eng::Vector2 ts = eng::interface_font::Measure(d.text, d.fontSize, d.wordWrap ? r.width : 0.f);
  const int col = static_cast<int>(d.alignment) % 3, row = static_cast<int>(d.alignment) / 3;
  return {r.x + (r.width - ts.x) * col * 0.5f, r.y + (r.height - ts.y) * row * 0.5f, ts.x, ts.y};
}

// Everything drawn over something it should not cover, one line each.
std::vector<std::string> Collisions(const std::vector<eng::DrawItem>& items) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const eng::DrawItem& a = items[i];
    const bool aText = !a.text.empty() && !a.picture;
    const eng::Rect ra = aText ? TextBox(a) : a.rect;
    if (!aText && a.picture && Backdrop(a.pictureName)) continue;
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const eng::DrawItem& b = items[j];
      const bool bText = !b.text.empty() && !b.picture;
      if (!bText && b.picture && Backdrop(b.pictureName)) continue;
      const eng::Rect rb = bText ? TextBox(b) : b.rect;
      if (!aText && !bText) {
        // A tile carries its stars and, when closed, its lock.
        const bool tile = Starts(a.pictureName, "rt_tile_") &&
                          (Starts(b.pictureName, "rt_taala") || Starts(b.pictureName, "rt_star_"));
        if (tile) continue;
      }
      if (Overlap(ra, rb))
        out.push_back((aText ? "text '" + a.text + "'" : std::string(a.pictureName)) + " and " +
                      (bText ? "text '" + b.text + "'" : std::string(b.pictureName)));
    }
  }
  return out;
}

class TourScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) GTEST_SKIP() << why;
    run = std::make_unique<TourRun>(kW, kH);
  }
  void TearDown() override {
    window.reset();
    if (run) {
      EXPECT_TRUE(run->engine->errors().empty()) << run->engine->errors().front();
    }
    run.reset();
  }
  void OpenWindow() {
    std::string error;
    eng::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    window = eng::Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->AttachRenderer(*run->engine));
  }
  // Draws the next frame, reads it back and checks what lies over its texts.
  Shot Capture(const std::string& name) {
    Shot s;
    run->Step(2);  // the first frame asks for the font sizes it draws, the second has them
    auto* render = run->engine->Get<eng::RenderModule>();
    EXPECT_TRUE(render->ReadScreen(s.px, s.w, s.h));
    EXPECT_TRUE(render->SaveScreenshot(fs::path(DH_BINARY_DIR) / ("roomtour_" + name + ".png")));
    EXPECT_LT(Flatness(s), 0.9) << name << ": one colour covers nearly all of the frame";
    for (const std::string& c : Collisions(run->Drawn())) ADD_FAILURE() << name << ": " << c;
    return s;
  }

  std::unique_ptr<TourRun> run;
  std::unique_ptr<eng::Window> window;
};

TEST_F(TourScreens, FourMenuScreensAreDrawnApartWithNothingOverTheirTexts) {
  // Some progress, so the grid shows stars and locks and the shop a price.
  run->Open("menu", {{"unlvls", 4}, {"0", 3}, {"1", 2}, {"2", 1}});
  OpenWindow();
  menu* m = eng::FindObjectOfType<menu>();
  ASSERT_NE(m, nullptr);
  std::vector<Shot> shots;
  shots.push_back(Capture("title"));
  {
    // The measure itself: a label running into a button is caught, one beside it is not.
    eng::DrawItem label, button;
    label.kind = eng::DrawKind::Text;
    label.text = "Total Stars : 25";
    label.fontSize = 26;
    label.alignment = eng::TextAnchor::UpperRight;
    label.rect = {1260, 185, 10, 10};
    button.kind = eng::DrawKind::Button;
    button.rect = {1100, 180, 77, 88};
    EXPECT_EQ(Collisions({label, button}).size(), 1u);
    button.rect = {1100, 356, 77, 88};
    EXPECT_TRUE(Collisions({label, button}).empty());
  }

  m->ind = menu::kGrid;
  shots.push_back(Capture("grid"));
  m->ind = menu::kHelp;
  shots.push_back(Capture("help"));
  m->ind = menu::kShop;
  for (int n = 0; n < 5; ++n) {
    m->ssind = n;
    const Shot s = Capture("shop" + std::to_string(n));
    if (n == 2) shots.push_back(s);  // the two-line name and a price
  }
  for (std::size_t i = 0; i < shots.size(); ++i)
    for (std::size_t j = i + 1; j < shots.size(); ++j)
      EXPECT_GT(Changed(shots[i], shots[j]), 0.2) << "screens " << i << " and " << j << " look alike";
}

TEST_F(TourScreens, GameInPlayAndPausedAreDrawnApartWithNothingOverTheirTexts) {
  // The widest readings: a full battery and health, a two-digit star total.
  run->Open("GamePlay01", {{"HealthAmount", 100}, {"0", 3}, {"1", 3}, {"2", 3}, {"3", 3}, {"4", 3}});
  run->Step(190);  // past the mission picture and the fade, without drawing those frames
  kontroller* k = eng::FindObjectOfType<kontroller>();
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(k->can_play);
  OpenWindow();
  k->taem[0] = 179;  // a full battery reads 100%
  const Shot play = Capture("game_play");

  // Every kind a mission can ask for, the long ones wrapping onto a second
  // line, stays clear of the health icon beside it.
  std::vector<std::string> kinds = {"plate & apple", "tin & bottle", "3 apples", "candle", "CD"};
  for (const char* group : {"/Areas/Receivers0", "/Areas/Receivers1", "/Areas/Receivers2"})
    for (eng::Transform* r : run->engine->world().FindIncludingInactive(group)->transform().children())
      kinds.push_back(r->gameObject().name().substr(5));
  for (const std::string& kind : kinds) {
    k->otp = kind;
    k->mana = 2;  // the prompt on
    run->Step(2);
    ASSERT_NE(run->Text(kind), nullptr) << kind;
    for (const std::string& c : Collisions(run->Drawn())) ADD_FAILURE() << kind << ": " << c;
  }
  k->otp = "plate & apple";
  Capture("game_two_lines");

  run->Click({1180, 20, 76, 76});  // the pause button, top right
  ASSERT_TRUE(k->isgp);
  const Shot paused = Capture("game_paused");
  EXPECT_GT(Changed(play, paused), 0.2) << "the pause panel covers the game";
}

}  // namespace
