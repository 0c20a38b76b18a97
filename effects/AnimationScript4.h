#pragma once
// Keeps a man running: its "maleRun" clip playing in a loop.
#include "engine/core/Component.h"

class AnimationScript4 : public eng::Component {
 public:
  static constexpr const char* kClip = "maleRun";
  void Update() override;
};
