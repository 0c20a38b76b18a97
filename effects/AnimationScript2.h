#pragma once
// Keeps a man standing about: its "maleIdle" clip playing in a loop.
#include "effects/LoopClip.h"
#include "engine/core/Component.h"

class AnimationScript2 : public eng::Component {
 public:
  static constexpr const char* kClip = "maleIdle";
  void Update() override;

 private:
  effects::ClipPlayer player_;
};
