#pragma once
// Keeps a walking figure: its "walk" clip playing in a loop.
#include "effects/LoopClip.h"
#include "engine/core/Component.h"

class AnimationScript : public eng::Component {
 public:
  static constexpr const char* kClip = "walk";
  void Update() override;

 private:
  effects::ClipPlayer player_;
};
