#pragma once
// Keeps a figure standing about: its "idle" clip playing in a loop.
#include "effects/LoopClip.h"
#include "engine/core/Component.h"

class AnimationScript1 : public eng::Component {
 public:
  static constexpr const char* kClip = "idle";
  void Update() override;

 private:
  effects::ClipPlayer player_;
};
