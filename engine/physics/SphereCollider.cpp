/*
 * Registers the sphere's center and radius as fields, on top of Collider's registration.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Registry.h"

using eng::SphereCollider;
DH_COMPONENT(SphereCollider) {
  t.base<eng::Collider>();
  t.field("center", &SphereCollider::center);
  t.field("radius", &SphereCollider::radius);
}
