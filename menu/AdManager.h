#pragma once
// The one advert-unlock manager of the game, kept across scene loads: asks for
// a rewarded video and, once it is watched, unlocks the level whose board was
// opened last.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdManager : public eng::Component {
 public:
  inline static eng::Ref<AdManager> Instance;

  // The first manager stays for the whole run; a later one (a reloaded menu
  // scene) removes its own object.
  void Start() override;
  // Development runs: the A key unlocks without an advert.
  void Update() override;

  void Unlock();
  void UnlockCallBack();
};
