#pragma once
// The drone's battery: 100 units at the start of a mission, draining one unit
// per second of game time; a rewarded video fills it up again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class BettryScripts : public eng::Component {
 public:
  static constexpr float kFull = 100.f;

  static inline float BettryAmount = 0;

  eng::Ref<eng::Text> BettryText;

  void Start() override;
  void Update() override;

  // Battery-refill button: each press asks for a rewarded video of its own.
  void BettryFullForButton();
};
