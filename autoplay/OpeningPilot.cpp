#include "autoplay/OpeningPilot.h"

#include "autoplay/AirPilot.h"
#include "autoplay/AutoPilot.h"
#include "autoplay/TourPilot.h"
#include "autoplay/Widgets.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UIModule.h"
#include "menu/Main_Manu_Script.h"
#include "menu/OpeningMenu.h"
#include "roomtour/TourStore.h"
#include "roomtour/menu.h"

DH_COMPONENT(OpeningPilot) {
  t.base<Pilot>();
  t.field("Plan", &OpeningPilot::Plan);
}

namespace {

constexpr const char* kOpeningScene = "Opening";
constexpr const char* kAirBattle = "AirCombat";
constexpr const char* kTourGame = "GamePlay01";

}  // namespace

const std::vector<OpeningPilot::Wing>& OpeningPilot::Wings() {
  static const std::vector<Wing> wings = {
      {"delivery", Main_Manu_Script::menuScene}, {"roomtour", "menu"}, {"aircombat", "Mainmenu"}};
  return wings;
}

std::string OpeningPilot::LevelRefusal(const std::string& wing, std::optional<int> level) {
  if (!level) return {};
  if (wing == "delivery") return {};  // the delivery pilot says itself what is no level
  if (wing == "roomtour") {
    if (*level < 0 || *level >= tour::kLevels || tour::IsBonus(*level))
      return "--level for the room tour names a normal level: 0 to 22 but the bonus missions 3, 7, 11, 15 and 19, "
             "which are reached only by playing on";
    return {};
  }
  if (wing == "aircombat")
    return "--level names a level of the delivery game or the room tour; the air-combat demo has none";
  return "--level names a level of one wing; --wing " + wing + " plays each wing's whole demo";
}

const OpeningPilot::Wing* OpeningPilot::WingOf(const std::string& name) const {
  for (const Wing& w : Wings())
    if (name == w.name) return &w;
  return nullptr;
}

void OpeningPilot::SetStage(Stage s) {
  stage_ = s;
  since_ = eng::Time::unscaledTime();
}

void OpeningPilot::Update() {
  if (!BeginFrame()) return;
  if (job_ >= Plan.size()) return Finish();
  const Wing* w = WingOf(Plan[job_]);
  if (!w) return Fail("no wing \"" + Plan[job_] + "\"");
  switch (stage_) {
    case Stage::Card: CardStep(*w); break;
    case Stage::Playing: PlayStep(*w); break;
    case Stage::Home: HomeStep(*w); break;
  }
  if (stage_ != Stage::Playing && eng::Time::unscaledTime() - since_ > kStepTimeout)
    Fail(std::string("no way on for ") + std::to_string(static_cast<int>(kStepTimeout)) + " s in scene \"" +
         eng::SceneManager::activeSceneName() + "\"");
}

// On the opening screen: the wing's card, by the pointer; in its first screen: its pilot.
void OpeningPilot::CardStep(const Wing& w) {
  const std::string& scene = eng::SceneManager::activeSceneName();
  if (scene == w.menuScene) {
    Say("in " + std::string(w.name) + "'s first screen; its pilot plays");
    eng::GameObject* go = eng::Engine::current().world().CreateObject(std::string(w.name) + " pilot");
    Pilot* p = nullptr;
    if (std::string_view(w.name) == "delivery") {
      auto* a = go->AddComponent<AutoPilot>();
      if (a && level) a->PlayLevel(*level);
      p = a;
    } else if (std::string_view(w.name) == "roomtour") {
      auto* t = go->AddComponent<TourPilot>();
      if (t && level) t->PlayLevel(*level);
      // With more to come, the visit ends back in the menu, where the way home is.
      if (t) t->EndInMenu = job_ + 1 < Plan.size();
      p = t;
    } else {
      p = go->AddComponent<AirPilot>();
    }
    if (!p) return Fail("the " + std::string(w.name) + " pilot cannot be created");
    p->quitWhenDone = false;
    wingPilot_ = eng::Ref<eng::GameObject>(go);
    SetStage(Stage::Playing);
    return;
  }
  if (scene != kOpeningScene) return;  // a load on its way
  OpeningMenu* m = eng::FindObjectOfType<OpeningMenu>();
  if (!m) return Fail("the opening screen has no menu");
  for (int i = 0; i < static_cast<int>(m->CardScenes.size()); ++i)
    if (m->CardScenes[static_cast<std::size_t>(i)] == w.menuScene) {
      input().ClickAt(OpeningMenu::OnScreen(OpeningMenu::CardRect(i)).center(), "the " + std::string(w.name) + " card");
      input().Wait(3);
      return;
    }
  Fail("the opening screen has no card for \"" + std::string(w.menuScene) + "\"");
}

void OpeningPilot::PlayStep(const Wing& w) {
  eng::GameObject* go = wingPilot_.get();
  Pilot* p = go ? go->GetComponent<Pilot>() : nullptr;
  if (!p) return Fail("the " + std::string(w.name) + " pilot is gone");
  if (!p->finished()) return;
  if (!p->failure().empty()) return Fail("the " + std::string(w.name) + " demo gave up: " + p->failure());
  eng::Destroy(go);
  wingPilot_ = {};
  if (job_ + 1 >= Plan.size()) {
    ++job_;
    return Finish();
  }
  Say(std::string(w.name) + " done; back to the opening screen");
  SetStage(Stage::Home);
}

// The immediate-mode button drawn last frame with this text, clicked.
bool OpeningPilot::ClickText(const std::string& text) {
  auto* ui = eng::Engine::current().Get<eng::UIModule>();
  if (!ui) return false;
  for (const auto& d : ui->immediateItems())
    if (d.kind == eng::DrawKind::Button && d.text == text && d.rect.width > 0) {
      input().ClickAt(d.rect.center(), "\"" + text + "\"");
      input().Wait(3);
      return true;
    }
  return false;
}

// The back key (Escape, the phone's back button): down this frame, up the next.
void OpeningPilot::PressBack() {
  auto* in = eng::Engine::current().Get<eng::InputModule>();
  if (!in) return;
  in->KeyEvent(eng::KeyCode::Escape, !backHeld_);
  if (backHeld_) input().Wait(2);
  backHeld_ = !backHeld_;
}

// From wherever the wing's pilot stopped, back to the opening screen the way a player goes.
void OpeningPilot::HomeStep(const Wing& w) {
  const std::string& scene = eng::SceneManager::activeSceneName();
  if (scene == kOpeningScene) {
    ++job_;
    SetStage(Stage::Card);
    return;
  }
  if (scene == Main_Manu_Script::menuScene) {
    // The delivery pilot ends on a level page: its back button first shows the main panel.
    if (eng::Button* b = autoplay::ButtonBoundTo("GoToOpening", "OpeningLink")) input().Click(b, "ALL GAMES");
    else if (eng::Button* back = autoplay::ButtonBoundTo("BackToManuButton")) input().Click(back, "the level page's back button");
    input().Wait(3);
  } else if (scene == "menu") {
    // The title holds the way home; the back key steps there from the other screens.
    if (menu* m = eng::FindObjectOfType<menu>(); m && m->ind != menu::kTitle) return PressBack();
    const eng::Rect r = menu::HomeRect();
    const float sx = static_cast<float>(eng::Screen::width()) / tour::kNativeWidth;
    const float sy = static_cast<float>(eng::Screen::height()) / tour::kNativeHeight;
    input().ClickAt({(r.x + r.width / 2) * sx, (r.y + r.height / 2) * sy}, "ALL GAMES");
    input().Wait(3);
  } else if (scene == "Mainmenu") {
    ClickText("Back");
  } else if (scene == kAirBattle) {
    // Pause with the back key, then the pause screen's way to the menu.
    if (!ClickText("Main menu")) PressBack();
  } else if (scene == kTourGame) {
    Fail("the room tour ended in its game scene, not in its menu");
  }
  (void)w;
}
