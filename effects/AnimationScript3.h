#pragma once
// Keeps a man jumping: its "maleJump" clip playing in a loop.
#include "effects/LoopClip.h"
#include "engine/core/Component.h"

class AnimationScript3 : public eng::Component {
 public:
  static constexpr const char* kClip = "maleJump";
  void Update() override;

 private:
  effects::ClipPlayer player_;
};
