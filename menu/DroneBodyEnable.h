#pragma once
// Mission scene start: unpauses the game and shows the drone body chosen in
// the store, hiding the other two.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class DroneBodyEnable : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> DroneBody;  // bodies of drone 0, 1, 2

  void Start() override;
};
