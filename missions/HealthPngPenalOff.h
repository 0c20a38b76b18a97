#pragma once
// Hides one picture whenever its own object is shown.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class HealthPngPenalOff : public eng::Component {
 public:
  eng::Ref<eng::GameObject> healtPN;

  void OnEnable() override;
};
