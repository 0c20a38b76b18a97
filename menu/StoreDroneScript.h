#pragma once
// The drone store: three cards leafed through one at a time, and the choice
// buttons that store the drone flown in the missions. Nothing is bought, so
// the lock overlays go as soon as the store opens.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class StoreDroneScript : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> DroneModels;      // card of drone 0, 1, 2
  std::vector<eng::Ref<eng::GameObject>> DroneModelsLock;  // lock overlay of each card

  void Start() override;

  // Leafing: each shows one card.
  void GoBackDrone0();
  void GoNextDrone2();
  void GoBackDrone1();
  void GoNextDrone3();

  // Choice: the names count drones from 2, the stored numbers from 0.
  void Drone2PrefSet();
  void Drone3PrefSet();
  void Drone4PrefSet();

 private:
  void Choose(int drone);
};
