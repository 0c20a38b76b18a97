/*
 * Reads the chosen drone number once, on waking, and activates the matching model while
 * deactivating the others.
 */
#include "roomtour/choonga.h"

#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"
#include "roomtour/TourStore.h"

DH_COMPONENT(choonga) {
  t.field("drone1", &choonga::drone1).required();
  t.field("drone2", &choonga::drone2).required();
  t.field("drone3", &choonga::drone3).required();
  t.field("drone4", &choonga::drone4).required();
  t.field("drone5", &choonga::drone5).required();
}

void choonga::Awake() {
  const int chosen = eng::Settings::GetInt(tour::kDnum);
  // Without this check an unknown number would match no index and the loop would hide every model.
  if (chosen < 0 || chosen >= tour::kDrones) return;
  // The order here ties the numbers to the fields: number 0 is drone1 and 4 is drone5.
  eng::Ref<eng::GameObject>* models[tour::kDrones] = {&drone1, &drone2, &drone3, &drone4, &drone5};
  for (int i = 0; i < tour::kDrones; ++i)
    if (eng::GameObject* go = models[i]->get()) go->SetActive(i == chosen);
}
