#pragma once
// The camera-switch button of the mission: two camera objects, one shown at a
// time; each press moves to the other one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SwitchingCamera : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> CamInside;  // the two camera objects
  int InsideCam = 0;                                 // which of them is shown

  void Start() override;
  void Update() override;

  void SwitchCamInSide();
};
