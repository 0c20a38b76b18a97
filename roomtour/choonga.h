#pragma once
// On the game scene's drone holder: shows the drone model chosen in the shop
// ("dnum" 0..4) and hides the other four. Each model carries its own drone
// controller, so a hidden model does not fly. An unknown "dnum" changes nothing.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class choonga : public eng::Component {
 public:
  eng::Ref<eng::GameObject> drone1, drone2, drone3, drone4, drone5;  // drone numbers 0..4

  void Awake() override;
};
