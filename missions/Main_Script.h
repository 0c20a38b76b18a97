#pragma once
// Shows the set-up of the stored level and hides the others, and switches the
// scene's two views once a delivery has been counted. Re-applied every frame,
// so the scene follows the stored level and the delivery count at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Main_Script : public eng::Component {
 public:
  // 0: view once one delivery is counted; 1: view while playing; 2: hidden at start.
  std::vector<eng::Ref<eng::GameObject>> AllObject;
  std::vector<eng::Ref<eng::GameObject>> Kitchen;        // levels 0..5
  std::vector<eng::Ref<eng::GameObject>> Room;           // levels 6..11
  std::vector<eng::Ref<eng::GameObject>> ComputerTable;  // levels 12..17

  void Start() override;
  void Update() override;
};
