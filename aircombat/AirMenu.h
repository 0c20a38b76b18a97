#pragma once
// The air-combat menu: the title with Play, How to play and Back, and a
// how-to page with the controls.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/Picture.h"

class AirMenu : public eng::Component {
 public:
  eng::Asset<eng::GUISkin> skin;
  eng::Asset<eng::Picture> Logo;
  std::string PlayScene = "AirCombat";
  std::string BackScene = "Opening";  // the opening screen with every game
  int Page = 0;  // 0 title, 1 how to play

  void OnGUI() override;
  void StartBattle();
  void LeaveMenu();
};
