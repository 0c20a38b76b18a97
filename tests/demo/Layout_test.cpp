// Nothing the player sees hides anything else: in every state of the menu
// and of a mission (start, flying, carrying, paused, won, failed, the unlock
// board, the store), no two shown widgets overlap, unless one is drawn on
// purpose behind the other (a panel behind its own buttons, a full-screen
// backdrop), none stands partly off the screen, and every text fits inside
// its box in the interface's own font.
#include <imgui.h>

#include <sstream>

#include "DemoFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceFont.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "missions/BettryScripts.h"

namespace {

using demo::DemoEngine;
namespace font = eng::interface_font;

// Edges may touch; a sliver this thin is no overlap a player sees.
constexpr float kSlack = 2.f;

struct Widget {
  eng::GameObject* object;
  eng::Rect rect;
  int layer = 0;  // full-screen backdrops drawn up to and including it
};

bool IsAncestor(const eng::GameObject* a, const eng::GameObject* b) {
  for (const eng::Transform* t = b->transform().parent(); t; t = t->parent())
    if (&t->gameObject() == a) return true;
  return false;
}

bool Contains(const eng::Rect& outer, const eng::Rect& inner) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

// The shown widgets that draw something, in drawing order.
std::vector<Widget> Shown(eng::World& world) {
  std::vector<Widget> out;
  std::vector<eng::GameObject*> stack;
  for (eng::GameObject* root : world.roots()) stack.push_back(root);
  // Depth first, children in order: the interface's drawing order.
  std::vector<eng::GameObject*> order;
  std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* go) {
    if (!go->activeSelf()) return;
    order.push_back(go);
    for (int i = 0; i < go->transform().childCount(); ++i) walk(&go->transform().GetChild(i)->gameObject());
  };
  for (eng::GameObject* root : world.roots()) walk(root);
  for (eng::GameObject* go : order) {
    bool draws = false;
    if (auto* img = go->GetComponent<eng::Image>(); img && img->enabled())
      draws = img->color->a > 0.02f;
    if (auto* txt = go->GetComponent<eng::Text>(); txt && txt->enabled())
      draws = draws || (!txt->text->empty() && txt->color->a > 0.02f);
    if (go->GetComponent<eng::Slider>() || go->GetComponent<eng::Joystick>()) draws = true;
    if (!draws) continue;
    eng::UIElement* el = nullptr;
    for (const auto& c : go->components())
      if ((el = eng::UIElement::From(c.get()))) break;
    if (!el || el->screenRect().width <= 0 || el->screenRect().height <= 0) continue;
    out.push_back({go, el->screenRect()});
  }
  // A backdrop over the whole screen (a modal's shade) puts all drawn after
  // it in front of all drawn before.
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  int layer = 0;
  for (Widget& w : out) {
    if (w.rect.width >= sw * 0.95f && w.rect.height >= sh * 0.95f) ++layer;
    w.layer = layer;
  }
  return out;
}

std::string Describe(const Widget& w) {
  std::ostringstream s;
  s << w.object->path() << " [" << w.rect.x << "," << w.rect.y << " " << w.rect.width << "x" << w.rect.height << "]";
  return s.str();
}

// Every fault in the frame on the screen: overlapping widgets and texts
// running out of their boxes.
std::vector<std::string> Faults(DemoEngine& run) {
  std::vector<std::string> faults;
  auto* ui = run.engine->Get<eng::UIModule>();
  ui->Refresh();
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  const std::vector<Widget> shown = Shown(run.engine->world());
  // Nothing stands partly off the screen (a backdrop may run past it).
  const eng::Rect screen{0, 0, sw, sh};
  for (const Widget& w : shown)
    if (!(w.rect.width >= sw * 0.95f && w.rect.height >= sh * 0.95f) && !Contains(screen, w.rect))
      faults.push_back("off the screen: " + Describe(w));
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Widget &a = shown[i], &b = shown[j];
      if (!Overlap(a.rect, b.rect)) continue;
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      if (a.layer != b.layer) continue;
      // A backdrop drawn first, or a panel behind the buttons beside it
      // (its siblings), wholly round what comes later.
      const bool backdrop = a.rect.width >= sw * 0.95f && a.rect.height >= sh * 0.95f;
      const bool panel = a.object->transform().parent() == b.object->transform().parent();
      if ((backdrop || panel) && Contains(a.rect, b.rect)) continue;
      faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
    }
  // Texts in the interface font, at the size drawn.
  auto fits = [&](const std::string& text, float px, const eng::Rect& box, bool wrap, const std::string& what) {
    if (text.empty()) return;
    font::For(px);
    font::Bake();
    const eng::Vector2 size = font::Measure(text, px, wrap ? box.width : 0);
    if (size.x > box.width + 1 || size.y > box.height + 1) {
      std::ostringstream s;
      s << "text runs out of its box: \"" << text << "\" (" << what << ") needs " << size.x << "x" << size.y
        << " in " << box.width << "x" << box.height;
      faults.push_back(s.str());
    }
  };
  for (const eng::DrawItem& d : ui->retainedItems()) {
    if (d.kind == eng::DrawKind::Text || (!d.text.empty() && !d.picture)) fits(d.text, d.fontSize, d.rect, d.wordWrap, "label");
    if (d.picture && !d.picture->text.empty() && d.picture->height > 0)
      fits(d.picture->text, d.picture->fontSize * d.rect.height / static_cast<float>(d.picture->height), d.rect, false,
           "picture " + std::string(d.pictureName));
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "\n  " + l;
  return s;
}

class Layout : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const auto [w, h] = GetParam();
    ctx_ = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    std::string error;
    ASSERT_TRUE(font::Load(std::filesystem::path(DH_SOURCE_DIR) / "content", &error)) << error;
    run = std::make_unique<DemoEngine>();
    eng::Screen::SetSize(w, h);
  }
  void TearDown() override {
    run.reset();
    ImGui::DestroyContext(ctx_);
    font::Unload();
  }
  void Check(const std::string& state) {
    const auto faults = Faults(*run);
    EXPECT_TRUE(faults.empty()) << state << ":" << Lines(faults);
  }
  bool Press(const std::string& path) {
    eng::GameObject* go = run->engine->world().FindIncludingInactive(path);
    auto* b = go ? go->GetComponent<eng::Button>() : nullptr;
    if (!b || !go->activeInHierarchy()) return false;
    const bool ok = b->Press();
    for (int i = 0; i < 3; ++i) run->Frame();
    return ok;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) run->Frame();
  }

  std::unique_ptr<DemoEngine> run;

 private:
  ImGuiContext* ctx_ = nullptr;
};

TEST_P(Layout, MenuStates) {
  run->Menu();
  Frames(3);
  // The way back to the opening screen is one of the widgets checked.
  eng::GameObject* home = run->engine->world().FindIncludingInactive("/Canvas/MainPanel/OpeningButton");
  ASSERT_TRUE(home && home->activeInHierarchy());
  Check("menu");
  ASSERT_TRUE(Press("/Canvas/MainPanel/StoreButton"));
  Check("store");
  ASSERT_TRUE(Press("/Canvas/StorePanel/StoreBackButton"));
  ASSERT_TRUE(Press("/Canvas/MainPanel/FAQButton"));
  Check("help");
  ASSERT_TRUE(Press("/Canvas/FAQPanel/BackButton"));
  ASSERT_TRUE(Press("/Canvas/MainPanel/PlayButton"));
  Frames(10);
  Check("level page");
  ASSERT_TRUE(Press("/Canvas/LevelPanel/Page0/Level1/Locked"));
  Check("unlock board");
}

TEST_P(Layout, MissionStates) {
  run->Menu();
  AutoPilot* pilot = run->AddPilot(0);
  ASSERT_NE(pilot, nullptr);
  auto until = [&](AutoPilot::Stage s) {
    for (int i = 0; i < 20000 && pilot->stage() != s; ++i) run->Frame();
    return pilot->stage() == s;
  };
  ASSERT_TRUE(until(AutoPilot::Stage::ToObject)) << pilot->failure();
  Frames(5);
  Check("start");
  // Every hint of the way comes up while flying: looked at all along.
  for (int i = 0; i < 2000 && pilot->stage() == AutoPilot::Stage::ToObject; ++i) {
    run->Frame();
    if (i % 25 == 0) Check("flying, frame " + std::to_string(i));
  }
  ASSERT_EQ(pilot->stage(), AutoPilot::Stage::Carry) << pilot->failure();
  for (int i = 0; i < 3000 && pilot->stage() == AutoPilot::Stage::Carry; ++i) {
    run->Frame();
    if (i % 25 == 0) Check("carrying, frame " + std::to_string(i));
  }
  ASSERT_TRUE(until(AutoPilot::Stage::Won)) << pilot->failure();
  Frames(3);
  Check("won");
}

TEST_P(Layout, PausedAndFailed) {
  eng::Settings::SetInt("LevelSelection", 3);
  run->engine->LoadSceneNow("GamePlayUpDateWorking");
  Frames(10);
  ASSERT_TRUE(Press("/RulesHud/GamePanel/PauseButton"));
  Check("paused");
  ASSERT_TRUE(Press("/RulesHud/PausePanel/ResumeButton"));
  BettryScripts::BettryAmount = 0;
  Frames(5);
  Check("failed");
  // The fail panel says why.
  eng::GameObject* reason = run->engine->world().Find("/RulesHud/EndPanels/FailPanel/Reason");
  ASSERT_NE(reason, nullptr);
  EXPECT_EQ(reason->GetComponent<eng::Text>()->text.get(), "The battery ran flat.");
}

// A desktop window and a phone held sideways.
INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::Values(std::pair{1280, 800}, std::pair{800, 360}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
