#pragma once
// Marks the player's aircraft (the camera rig follows it, and only its kills
// score) and hands its cockpit cameras to the scene's camera rig.
#include "aircombat/Indicator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerManager : public eng::Component {
 public:
  eng::Ref<Indicator> Indicate;

  void Awake() override;
  void Start() override;
};
