#include "menu/OpeningLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(OpeningLink) {
  t.field("Scene", &OpeningLink::Scene).required();
  t.method("Open", &OpeningLink::Open).bound();
}

void OpeningLink::Open() {
  eng::Time::SetTimeScale(1);
  eng::SceneManager::LoadScene(Scene);
}
