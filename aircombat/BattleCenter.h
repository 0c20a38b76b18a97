#pragma once
// The centre of a battle area; enemy pilots return to it, and with
// FixedFloor its height is the lowest goal they steer at.
#include "engine/core/Component.h"

class BattleCenter : public eng::Component {
 public:
  bool FixedFloor = true;
};
