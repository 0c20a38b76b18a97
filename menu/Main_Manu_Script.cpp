/*
 * Runs the menu by showing and hiding entries of AllPrefebs. The navigation handlers switch panels
 * directly, while the object buttons all end in StartLevel, which stores the chosen level in the
 * settings and then loads the mission scene. The settings are thus what carries the choice out of
 * this scene. Calls to the bridge are skipped when there is none, and the rest of the handler
 * still runs.
 */
#include "menu/Main_Manu_Script.h"

#include "bridge/AndroidTool.h"
#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(Main_Manu_Script) {
  t.field("AllPrefebs", &Main_Manu_Script::AllPrefebs).length(5).allSet();
  t.method("PlayBtn", &Main_Manu_Script::PlayBtn).bound();
  t.method("GO_FAQ_Buttton", &Main_Manu_Script::GO_FAQ_Buttton).bound();
  t.method("FAQ_Back_Button", &Main_Manu_Script::FAQ_Back_Button).bound();
  t.method("StoreButton", &Main_Manu_Script::StoreButton).bound();
  t.method("StoreBackButton", &Main_Manu_Script::StoreBackButton).bound();
  t.method("Exit", &Main_Manu_Script::Exit).bound();
  t.method("BottelBtnWork", &Main_Manu_Script::BottelBtnWork).bound();
  t.method("GlassButton", &Main_Manu_Script::GlassButton).bound();
  t.method("KnifeButton", &Main_Manu_Script::KnifeButton).bound();
  t.method("FruitButton", &Main_Manu_Script::FruitButton).bound();
  t.method("JuiceButton", &Main_Manu_Script::JuiceButton).bound();
  t.method("PlateButton", &Main_Manu_Script::PlateButton).bound();
  t.method("BottleButtonLiving", &Main_Manu_Script::BottleButtonLiving).bound();
  t.method("CanButtonLiving", &Main_Manu_Script::CanButtonLiving).bound();
  t.method("CoffeeButtonLiving", &Main_Manu_Script::CoffeeButtonLiving).bound();
  t.method("GlassButtonLiving", &Main_Manu_Script::GlassButtonLiving).bound();
  t.method("MagzineButtonLiving", &Main_Manu_Script::MagzineButtonLiving).bound();
  t.method("BookButtonLiving", &Main_Manu_Script::BookButtonLiving).bound();
  t.method("MouseButtonComputer", &Main_Manu_Script::MouseButtonComputer).bound();
  t.method("TabButtonComputer", &Main_Manu_Script::TabButtonComputer).bound();
  t.method("USBButtonComputer", &Main_Manu_Script::USBButtonComputer).bound();
  t.method("MobileButtonComputer", &Main_Manu_Script::MobileButtonComputer).bound();
  t.method("CoffeeButtonComputer", &Main_Manu_Script::CoffeeButtonComputer).bound();
  t.method("BooksButtonComputer", &Main_Manu_Script::BooksButtonComputer).bound();
}

namespace {
// Positions in AllPrefebs, so the scene's list must keep this order; the required length of 5
// covers the highest, kStore at 4.
enum Panel { kMain = 0, kFaq = 1, kLoading = 2, kLevels = 3, kStore = 4 };
}

void Main_Manu_Script::Start() {
  // The main panel stays as the scene has it.
  for (int p : {kFaq, kLoading, kLevels, kStore}) lists::SetShown(AllPrefebs, p, false);
}

// The loading and store panels are left alone: Start hides both, and StoreBackButton hides the
// store again on the way back to the main panel.
void Main_Manu_Script::PlayBtn() {
  if (AndroidTool* bridge = AndroidTool::single()) bridge->Ad2Func();
  lists::SetShown(AllPrefebs, kLevels, true);
  lists::SetShown(AllPrefebs, kFaq, false);
  lists::SetShown(AllPrefebs, kMain, false);
}

// Hides the store as well as the main panel, so the FAQ replaces either of them.
void Main_Manu_Script::GO_FAQ_Buttton() {
  lists::SetShown(AllPrefebs, kMain, false);
  lists::SetShown(AllPrefebs, kFaq, true);
  lists::SetShown(AllPrefebs, kStore, false);
}

// Leads to the main panel even if the FAQ was opened from the store; no handler remembers the
// panel before.
void Main_Manu_Script::FAQ_Back_Button() {
  lists::SetShown(AllPrefebs, kFaq, false);
  lists::SetShown(AllPrefebs, kMain, true);
  lists::SetShown(AllPrefebs, kStore, false);
}

// Sets all five panels, so the result does not depend on which of them was up.
void Main_Manu_Script::StoreButton() {
  lists::SetShown(AllPrefebs, kStore, true);
  for (int p : {kMain, kFaq, kLoading, kLevels}) lists::SetShown(AllPrefebs, p, false);
}

// Gives the same panels as Start, but also shows the main one, which StoreButton had hidden.
void Main_Manu_Script::StoreBackButton() {
  lists::SetShown(AllPrefebs, kMain, true);
  for (int p : {kFaq, kLoading, kLevels, kStore}) lists::SetShown(AllPrefebs, p, false);
}

void Main_Manu_Script::Exit() {
  Debug::Log("-------------退出-------------");
  // The host decides how the game ends; the game keeps running until it does.
  if (AndroidTool* bridge = AndroidTool::single()) bridge->ExitCallBack();
}

// The level is stored as given, without a range check; the callers below pass 0 to 17.
void Main_Manu_Script::StartLevel(int level) {
  lists::SetShown(AllPrefebs, kFaq, false);
  lists::SetShown(AllPrefebs, kMain, false);
  lists::SetShown(AllPrefebs, kLevels, false);
  lists::SetShown(AllPrefebs, kLoading, true);
  // Written before the load is requested, so the number is in place by the time the mission scene
  // starts.
  eng::Settings::SetInt(progress::kLevelSelection, level);
  eng::SceneManager::LoadScene(missionScene);
}

// The numbers run from 0 to 17 without gaps or repeats. The number is what gets stored, so
// swapping two of them changes which level a button starts.
void Main_Manu_Script::BottelBtnWork() { StartLevel(0); }
void Main_Manu_Script::GlassButton() { StartLevel(1); }
void Main_Manu_Script::KnifeButton() { StartLevel(2); }
void Main_Manu_Script::FruitButton() { StartLevel(3); }
void Main_Manu_Script::JuiceButton() { StartLevel(4); }
void Main_Manu_Script::PlateButton() { StartLevel(5); }
// The six Living handlers take 6 to 11. Similar names are separate levels: GlassButton stores 1,
// GlassButtonLiving stores 9.
void Main_Manu_Script::BottleButtonLiving() { StartLevel(6); }
void Main_Manu_Script::CanButtonLiving() { StartLevel(7); }
void Main_Manu_Script::CoffeeButtonLiving() { StartLevel(8); }
void Main_Manu_Script::GlassButtonLiving() { StartLevel(9); }
void Main_Manu_Script::MagzineButtonLiving() { StartLevel(10); }
void Main_Manu_Script::BookButtonLiving() { StartLevel(11); }
// The six Computer handlers take 12 to 17; CoffeeButtonComputer stores 16, where
// CoffeeButtonLiving stores 8.
void Main_Manu_Script::MouseButtonComputer() { StartLevel(12); }
void Main_Manu_Script::TabButtonComputer() { StartLevel(13); }
void Main_Manu_Script::USBButtonComputer() { StartLevel(14); }
void Main_Manu_Script::MobileButtonComputer() { StartLevel(15); }
void Main_Manu_Script::CoffeeButtonComputer() { StartLevel(16); }
void Main_Manu_Script::BooksButtonComputer() { StartLevel(17); }
