#pragma once
// The fail panel's line saying why the mission was lost: time, battery,
// health, or the dropped object landing where it should not. Worked out from
// the mission state every frame the panel shows; the texts are scene content.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class FailReasonText : public eng::Component {
 public:
  eng::Ref<eng::Text> label;
  std::string timeText = "Time ran out.";
  std::string batteryText = "The battery ran flat.";
  std::string healthText = "The drone took too many knocks.";
  std::string droppedText = "The object landed where it should not.";

  void Update() override;
  // The text for the mission state as it stands; empty while nothing failed.
  std::string Reason() const;
};
