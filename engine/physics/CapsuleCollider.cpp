/*
 * Registers the capsule's four shape fields by name on top of Collider, as the box does.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Registry.h"

using eng::CapsuleCollider;
DH_COMPONENT(CapsuleCollider) {
  t.base<eng::Collider>();
  t.field("center", &CapsuleCollider::center);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}
