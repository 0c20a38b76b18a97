#pragma once
// Contact health: every trigger the drone enters costs 10, whatever it is. It
// starts at 120 once per program run and carries over from mission to
// mission; the room-tour display reads it from the settings store.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class OnCollisionShow : public eng::Component {
 public:
  using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

  static constexpr int kFullAmount = 120;
  static constexpr int kCostPerContact = 10;
  static constexpr float kHitPictureSeconds = 1.f;

  static inline int HealthAmount = kFullAmount;
  static inline int count = 0;  // triggers entered since the program started

  ObjectList three;  // hit pictures: 0 and 1 are shown on a hit, 2 only ever hidden
  int rand = 1;      // random pick of the last contact, 1 or 2

  // Furniture and walls whose contact shows a hit picture.
  static bool IsNamedContact(const std::string& name);

  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void HelthOff();
  void HealthIncrease();
};
