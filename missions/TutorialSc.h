#pragma once
// Instruction objects on a trigger volume: entering it brings up the first two
// and puts away the other two.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TutorialSc : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> Instr;  // four instruction objects

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
