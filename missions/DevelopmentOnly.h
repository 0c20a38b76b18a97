#pragma once
// Keeps its object only in a development run (--dev): tools in the scene for
// whoever builds the game, such as the free repair button, stay out of a
// player's way. In any other run the object is hidden before its first frame.
#include "engine/core/Component.h"

class DevelopmentOnly : public eng::Component {
 public:
  void Awake() override;
};
