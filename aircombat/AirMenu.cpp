/*
 * Draws the whole menu anew on each OnGUI call, with Page choosing between the title and the
 * how-to text. A button takes effect in the call that reports its press: it either loads a scene
 * through StartBattle or LeaveMenu, or changes Page for the next call.
 */
#include "aircombat/AirMenu.h"

#include "aircombat/MouseLock.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

DH_COMPONENT(AirMenu) {
  t.field("skin", &AirMenu::skin);
  t.field("Logo", &AirMenu::Logo);
  t.field("PlayScene", &AirMenu::PlayScene).required();
  t.field("BackScene", &AirMenu::BackScene).required();
  t.field("Page", &AirMenu::Page);
  t.method("StartBattle", &AirMenu::StartBattle);
  t.method("LeaveMenu", &AirMenu::LeaveMenu);
}

void AirMenu::StartBattle() {
  // Keeps a time scale changed earlier, such as by a pause, from carrying over into the battle.
  eng::Time::SetTimeScale(1);
  eng::SceneManager::LoadScene(PlayScene);
}

void AirMenu::LeaveMenu() { eng::SceneManager::LoadScene(BackScene); }

namespace {
const char* const kHowTo[] = {
    "Shoot down the red fighters: 250 points each.",
    "Touch screen or mouse (hold the left button):",
    "  drag on the left half to steer, hold the right half to fire,",
    "  the bottom strip of the left half sets the throttle.",
    "Keyboard and game pad:",
    "  A / D or the stick turn, W / S throttle, mouse moves bank and pitch,",
    "  Space, left button or pad A fire, Q, right button or pad X switch weapon,",
    "  C changes the camera, Escape pauses.",
    "Hills and the ground are fatal; the airport is safe.",
};
}  // namespace

void AirMenu::OnGUI() {
  MouseLock::MouseLocked(false);
  if (skin) eng::GUI::SetSkin(skin);
  float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
  float cx = static_cast<float>(eng::Screen::width() / 2);
  // A reference into the current skin, so it is taken after SetSkin; alignment and size set
  // through it stay until changed, which is why both are set before each kind of text.
  eng::GUIStyle& label = eng::GUI::skin().label;
  if (Page == 0) {
    if (const eng::Picture* logo = Logo.get())
      eng::GUI::DrawTexture({cx - logo->width / 2.f, H * 0.18f, static_cast<float>(logo->width),
                             static_cast<float>(logo->height)},
                            logo);
    float y = H * 0.18f + 150;
    if (eng::GUI::Button({cx - 150, y, 300, 44}, "Play")) StartBattle();
    if (eng::GUI::Button({cx - 150, y + 56, 300, 44}, "How to play")) Page = 1;
    if (eng::GUI::Button({cx - 150, y + 112, 300, 44}, "Back")) LeaveMenu();
    return;
  }
  // Leaves 20 units at each side on a narrow screen: a width of 800 gives a box of 760.
  float boxW = std::min(W - 40, 860.f), boxH = 440;
  eng::Rect box{cx - boxW / 2, H / 2 - boxH / 2, boxW, boxH};
  eng::GUI::Box(box, "");
  label.alignment = eng::TextAnchor::UpperCenter;
  label.fontSize = 30;
  eng::GUI::Label({box.x, box.y + 18, box.width, 40}, "How to play");
  label.alignment = eng::TextAnchor::UpperLeft;
  label.fontSize = 19;
  // Nine lines, 32 apart, end at 76 + 8 * 32 + 28 = 360, above the button at 380; a tenth would
  // end at 392 and run into it.
  float y = box.y + 76;
  for (const char* line : kHowTo) {
    eng::GUI::Label({box.x + 30, y, box.width - 60, 28}, line);
    y += 32;
  }
  if (eng::GUI::Button({cx - 150, box.y + boxH - 60, 300, 44}, "Back") || eng::Input::GetKeyDown(eng::KeyCode::Escape))
    Page = 0;
}
