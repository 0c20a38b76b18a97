#pragma once
// An instruction object on a trigger volume: hidden at first, shown on entry.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TutorialSc2 : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> INss;  // entry 0 is the one shown

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
