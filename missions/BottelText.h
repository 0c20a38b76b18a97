#pragma once
// Each time its object is shown, a text appears 3 s later and goes again 5 s
// after the showing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BottelText : public eng::Component {
 public:
  static constexpr float kOnAfter = 3.f;
  static constexpr float kOffAfter = 5.f;

  eng::Ref<eng::GameObject> AllText;

  void OnEnable() override;

  void OnFunction();
  void OffFunction();
};
