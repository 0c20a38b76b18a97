#pragma once
// The contact-health bar: shown full while the contact health is 100, 90 or
// 80, and left as it is at every other amount.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class HealthBarDecreasing : public eng::Component {
 public:
  eng::Ref<eng::Image> fillImg;  // its own image
  float timeAmt = 10;
  float time = 0;

  void Start() override;
  void Update() override;
};
