/*
 * Switches its own object off in Awake unless the engine's development option is set.
 */
#include "missions/DevelopmentOnly.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

DH_COMPONENT(DevelopmentOnly) {}

void DevelopmentOnly::Awake() {
  if (!eng::Engine::current().options().development) gameObject().SetActive(false);
}
