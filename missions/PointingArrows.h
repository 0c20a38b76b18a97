#pragma once
// The object arrows of the kitchen levels 1 to 5: the started level's arrow is
// shown, the others hidden, and the level is remembered under "ThisIsFake" so
// that the target arrows know which object to wait for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class PointingArrows : public eng::Component {
 public:
  static constexpr int kFirstLevel = 1;
  static constexpr int kLastLevel = 5;
  static constexpr int kArrowCount = kLastLevel - kFirstLevel + 1;

  // Entry level - 1.
  std::vector<eng::Ref<eng::GameObject>> PoitingArrowsForGameObjct;

  void Start() override;
};
