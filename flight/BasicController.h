#pragma once
// Keyboard flight for desktop play: one world unit per frame for each key held.
#include "engine/core/Component.h"

class BasicController : public eng::Component {
 public:
  void Update() override;
};
