#pragma once
// A store card's own view of its drone: the camera draws into the part of
// the screen the card covers, only while the card is shown, so the drone
// turns inside its card at any window size.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class StorePreviewCamera : public eng::Component {
 public:
  eng::Ref<eng::GameObject> card;  // the card (an interface object) the view fills

  void LateUpdate() override;
};
