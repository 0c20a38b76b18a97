#pragma once
// Keeps a man running: its "maleRun" clip playing in a loop.
#include "effects/LoopClip.h"
#include "engine/core/Component.h"

class AnimationScript4 : public eng::Component {
 public:
  static constexpr const char* kClip = "maleRun";
  void Update() override;

 private:
  effects::ClipPlayer player_;
};
