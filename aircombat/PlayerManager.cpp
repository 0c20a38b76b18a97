/*
 * Looks up the aircraft's Indicator in Awake, then in Start adds the object of each cockpit camera
 * to the chase view.
 */
#include "aircombat/PlayerManager.h"

#include "aircombat/FlightView.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"

DH_COMPONENT(PlayerManager) {
  t.field("Indicate", &PlayerManager::Indicate);
  t.needsOnObject<Indicator>("an Indicator");
  t.needsInScene<FlightView>("the chase camera (a FlightView)");
}

void PlayerManager::Awake() {
  Indicate = eng::Ref<Indicator>(GetComponent<Indicator>());
}

void PlayerManager::Start() {
  Indicator* ind = Indicate.get();
  FlightView* view = eng::FindObjectOfType<FlightView>();
  if (!ind || !view) return;
  // Entries whose camera reference is empty are skipped, so a partly filled list still registers
  // the rest in order.
  for (auto& c : ind->CockpitCamera)
    if (eng::Camera* cam = c.get()) view->AddCamera(&cam->gameObject());
}
