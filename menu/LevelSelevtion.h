#pragma once
// The three level pages: each level's locked or unlocked button, re-applied
// every frame from the lock keys, and the unlock board that offers a rewarded
// video for a locked level.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class LevelSelevtion : public eng::Component {
 public:
  eng::Ref<eng::GameObject> UnlockBoard;
  eng::Ref<eng::Button> UnlockButton;  // the board's button that starts the advert
  std::vector<eng::Ref<eng::GameObject>> Panel;                    // pages 0, 1, 2
  std::vector<eng::Ref<eng::GameObject>> de_aztec_UnLockedButton;  // by level number
  std::vector<eng::Ref<eng::GameObject>> de_aztec_LockedButton;    // by level number

  // Key number (1..18, as text) of the level whose board was opened last;
  // kept across scene loads.
  inline static std::string unlockNum = "0";

  void Start() override;
  void Update() override;

  // Only ever swaps a level to its unlocked button: the scene starts with
  // every locked button shown and every unlocked one hidden.
  void De_Aztec_LevelHandler();
  void ShowUnLockBoard(std::string num);

  void NextPenal01();
  void NextPenal02();
  void BackPanal01();
  void BackPanal02();
  void BackToManuButton();

 private:
  void ShowPage(int page);
  void ShowUnlocked(int level);
};
