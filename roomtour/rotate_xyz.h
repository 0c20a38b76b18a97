#pragma once
// Constant spin: turns its object by (x, y, z) degrees about its own axes
// every frame (a per-frame rate). Scene files name it "rotate xyz".
#include "engine/core/Component.h"

class rotate_xyz : public eng::Component {
 public:
  float x = 0, y = 0, z = 0;

  void Update() override;
};
