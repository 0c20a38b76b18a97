#pragma once
// The main menu's handlers: the five panels, the play, help, store and exit
// buttons, and the eighteen object buttons that start a level. Every handler
// is bound to a button in the scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Main_Manu_Script : public eng::Component {
 public:
  // 0 main, 1 FAQ, 2 shown while the mission loads, 3 level choice, 4 drone store.
  std::vector<eng::Ref<eng::GameObject>> AllPrefebs;

  inline static const char* const missionScene = "GamePlayUpDateWorking";
  inline static const char* const menuScene = "ManuBackUp";

  void Start() override;

  void PlayBtn();
  void GO_FAQ_Buttton();
  void FAQ_Back_Button();
  void StoreButton();
  void StoreBackButton();
  void Exit();

  // Object buttons, by level number 0..17.
  void BottelBtnWork();
  void GlassButton();
  void KnifeButton();
  void FruitButton();
  void JuiceButton();
  void PlateButton();
  void BottleButtonLiving();
  void CanButtonLiving();
  void CoffeeButtonLiving();
  void GlassButtonLiving();
  void MagzineButtonLiving();
  void BookButtonLiving();
  void MouseButtonComputer();
  void TabButtonComputer();
  void USBButtonComputer();
  void MobileButtonComputer();
  void CoffeeButtonComputer();
  void BooksButtonComputer();

 private:
  // Shows the loading panel, stores the level and loads the mission scene.
  void StartLevel(int level);
};
