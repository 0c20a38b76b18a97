/*
 * Re-aims every frame through look_; with an empty target nothing turns.
 */
#include "flight/LookAt.h"

#include "engine/core/Registry.h"

DH_COMPONENT(LookAt) { t.field("target", &LookAt::target).required(); }

void LookAt::Update() {
  if (eng::Transform* t = target.get()) look_.LookAt(transform(), t->position());
}
