#pragma once
// A receiver's trigger volume: an item tagged "pick" inside it is a correct
// delivery when the receiver's name contains the item's name.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class rec_script : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};
