#pragma once
// Marks a path point in the development view.
#include "engine/core/Component.h"

class PathPoint : public eng::Component {
 public:
  void Update() override;
};
