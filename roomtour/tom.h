#pragma once
// Pauses and plays its object's sound (bound to controls in the scene).
#include "engine/core/Component.h"

class tom : public eng::Component {
 public:
  void Pause_Sound();
  void Start_Sound();
};
