/*
 * Sets normal speed before loading Scene, as a paused time scale would carry over into the next
 * scene.
 */
#include "menu/OpeningLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(OpeningLink) {
  t.field("Scene", &OpeningLink::Scene).required();
  t.method("GoToOpening", &OpeningLink::GoToOpening).bound();
}

void OpeningLink::GoToOpening() {
  eng::Time::SetTimeScale(1);
  eng::SceneManager::LoadScene(Scene);
}
