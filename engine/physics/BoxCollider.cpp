/*
 * Registers the box's center and size as named fields on top of Collider.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Registry.h"

using eng::BoxCollider;
DH_COMPONENT(BoxCollider) {
  t.base<eng::Collider>();
  t.field("center", &BoxCollider::center);
  t.field("size", &BoxCollider::size);
}
