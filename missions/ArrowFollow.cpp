/*
 * Passes the target's current position to look_ every frame; without a target the arrow is left as
 * it is.
 */
#include "missions/ArrowFollow.h"

#include "engine/core/Registry.h"

DH_COMPONENT(ArrowFollow) { t.field("targett", &ArrowFollow::targett).required(); }

void ArrowFollow::Update() {
  if (eng::Transform* t = targett.get()) look_.LookAt(transform(), t->position());
}
