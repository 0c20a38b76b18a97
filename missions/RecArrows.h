#pragma once
// The target arrows of the kitchen levels 1 to 5. Every two seconds it checks
// whether the drone holds the object of the level remembered under
// "ThisIsFake"; once it does, the object arrow gives way to the target arrow.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class RecArrows : public eng::Component {
 public:
  static constexpr float kCheckInterval = 2.f;

  std::vector<eng::Ref<eng::GameObject>> ArrowsObj;  // object arrows, entry level - 1
  std::vector<eng::Ref<eng::GameObject>> ArrowsRec;  // target arrows, entry level - 1
  eng::Ref<eng::GameObject> Arow;                    // hidden once the target arrow shows
  eng::Ref<eng::GameObject> Rec;                     // shown with the target arrow

  // The object the drone must hold for a "ThisIsFake" value of 1 to 5; null otherwise.
  static const char* GuidedObject(int thisIsFake);

  void Start() override;
  void RectsForDes();
};
