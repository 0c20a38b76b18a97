#pragma once
// A level pointer: it turns about its upright axis to point at the drone.
// `dummy` is moved under the drone at the pointer's own height and looked at.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class arrow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> drone;   // the drone pointed at (scene)
  eng::Ref<eng::GameObject> drone1;  // taken instead when it is shown
  eng::Ref<eng::Transform> dummy;

  void Start() override;
  void Update() override;
};
