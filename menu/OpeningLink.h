#pragma once
// The way back from a wing's first screen to the opening screen with every
// game: a handler for a button of the scene (the delivery menu's main panel).
#include <string>

#include "engine/core/Component.h"

class OpeningLink : public eng::Component {
 public:
  std::string Scene = "Opening";  // the opening screen's scene

  // Loads `Scene`, time running.
  void GoToOpening();
};
