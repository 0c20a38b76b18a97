#include "menu/Main_Manu_Script.h"

#include "bridge/AndroidTool.h"
#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(Main_Manu_Script) {
  t.field("AllPrefebs", &Main_Manu_Script::AllPrefebs);
  t.method("PlayBtn", &Main_Manu_Script::PlayBtn);
  t.method("GO_FAQ_Buttton", &Main_Manu_Script::GO_FAQ_Buttton);
  t.method("FAQ_Back_Button", &Main_Manu_Script::FAQ_Back_Button);
  t.method("StoreButton", &Main_Manu_Script::StoreButton);
  t.method("StoreBackButton", &Main_Manu_Script::StoreBackButton);
  t.method("Exit", &Main_Manu_Script::Exit);
  t.method("BottelBtnWork", &Main_Manu_Script::BottelBtnWork);
  t.method("GlassButton", &Main_Manu_Script::GlassButton);
  t.method("KnifeButton", &Main_Manu_Script::KnifeButton);
  t.method("FruitButton", &Main_Manu_Script::FruitButton);
  t.method("JuiceButton", &Main_Manu_Script::JuiceButton);
  t.method("PlateButton", &Main_Manu_Script::PlateButton);
  t.method("BottleButtonLiving", &Main_Manu_Script::BottleButtonLiving);
  t.method("CanButtonLiving", &Main_Manu_Script::CanButtonLiving);
  t.method("CoffeeButtonLiving", &Main_Manu_Script::CoffeeButtonLiving);
  t.method("GlassButtonLiving", &Main_Manu_Script::GlassButtonLiving);
  t.method("MagzineButtonLiving", &Main_Manu_Script::MagzineButtonLiving);
  t.method("BookButtonLiving", &Main_Manu_Script::BookButtonLiving);
  t.method("MouseButtonComputer", &Main_Manu_Script::MouseButtonComputer);
  t.method("TabButtonComputer", &Main_Manu_Script::TabButtonComputer);
  t.method("USBButtonComputer", &Main_Manu_Script::USBButtonComputer);
  t.method("MobileButtonComputer", &Main_Manu_Script::MobileButtonComputer);
  t.method("CoffeeButtonComputer", &Main_Manu_Script::CoffeeButtonComputer);
  t.method("BooksButtonComputer", &Main_Manu_Script::BooksButtonComputer);
}

namespace {
enum Panel { kMain = 0, kFaq = 1, kLoading = 2, kLevels = 3, kStore = 4 };
}

void Main_Manu_Script::Start() {
  // The main panel stays as the scene has it.
  for (int p : {kFaq, kLoading, kLevels, kStore}) lists::SetShown(AllPrefebs, p, false);
}

void Main_Manu_Script::PlayBtn() {
  if (AndroidTool* bridge = AndroidTool::single()) bridge->Ad2Func();
  lists::SetShown(AllPrefebs, kLevels, true);
  lists::SetShown(AllPrefebs, kFaq, false);
  lists::SetShown(AllPrefebs, kMain, false);
}

void Main_Manu_Script::GO_FAQ_Buttton() {
  lists::SetShown(AllPrefebs, kMain, false);
  lists::SetShown(AllPrefebs, kFaq, true);
  lists::SetShown(AllPrefebs, kStore, false);
}

void Main_Manu_Script::FAQ_Back_Button() {
  lists::SetShown(AllPrefebs, kFaq, false);
  lists::SetShown(AllPrefebs, kMain, true);
  lists::SetShown(AllPrefebs, kStore, false);
}

void Main_Manu_Script::StoreButton() {
  lists::SetShown(AllPrefebs, kStore, true);
  for (int p : {kMain, kFaq, kLoading, kLevels}) lists::SetShown(AllPrefebs, p, false);
}

void Main_Manu_Script::StoreBackButton() {
  lists::SetShown(AllPrefebs, kMain, true);
  for (int p : {kFaq, kLoading, kLevels, kStore}) lists::SetShown(AllPrefebs, p, false);
}

void Main_Manu_Script::Exit() {
  Debug::Log("-------------退出-------------");
  // The host decides how the game ends; the game keeps running until it does.
  if (AndroidTool* bridge = AndroidTool::single()) bridge->ExitCallBack();
}

void Main_Manu_Script::StartLevel(int level) {
  lists::SetShown(AllPrefebs, kFaq, false);
  lists::SetShown(AllPrefebs, kMain, false);
  lists::SetShown(AllPrefebs, kLevels, false);
  lists::SetShown(AllPrefebs, kLoading, true);
  eng::Settings::SetInt(progress::kLevelSelection, level);
  eng::SceneManager::LoadScene(missionScene);
}

void Main_Manu_Script::BottelBtnWork() { StartLevel(0); }
void Main_Manu_Script::GlassButton() { StartLevel(1); }
void Main_Manu_Script::KnifeButton() { StartLevel(2); }
void Main_Manu_Script::FruitButton() { StartLevel(3); }
void Main_Manu_Script::JuiceButton() { StartLevel(4); }
void Main_Manu_Script::PlateButton() { StartLevel(5); }
void Main_Manu_Script::BottleButtonLiving() { StartLevel(6); }
void Main_Manu_Script::CanButtonLiving() { StartLevel(7); }
void Main_Manu_Script::CoffeeButtonLiving() { StartLevel(8); }
void Main_Manu_Script::GlassButtonLiving() { StartLevel(9); }
void Main_Manu_Script::MagzineButtonLiving() { StartLevel(10); }
void Main_Manu_Script::BookButtonLiving() { StartLevel(11); }
void Main_Manu_Script::MouseButtonComputer() { StartLevel(12); }
void Main_Manu_Script::TabButtonComputer() { StartLevel(13); }
void Main_Manu_Script::USBButtonComputer() { StartLevel(14); }
void Main_Manu_Script::MobileButtonComputer() { StartLevel(15); }
void Main_Manu_Script::CoffeeButtonComputer() { StartLevel(16); }
void Main_Manu_Script::BooksButtonComputer() { StartLevel(17); }
