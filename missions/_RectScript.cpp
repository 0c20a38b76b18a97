/*
 * Turns a collision with a tagged object into a delivery, counted in a static score that all drop
 * targets share.
 */
#include "missions/_RectScript.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "missions/RayCastingForDetect.h"

DH_COMPONENT(_RectScript) {
  // Deliveries count on collision contacts, and the failure trigger ignores
  // drop targets by their tag.
  t.needsOnObject<eng::Collider>("a solid collider", [](const eng::Collider& c) { return !c.isTrigger.get(); });
  t.needsOwn("the tag \"Rects\"", [](const eng::GameObject& g) { return g.CompareTag("Rects"); });
}

void _RectScript::OnCollisionEnter(const eng::Collision& c) {
  eng::GameObject* other = c.gameObject;
  // The flag is read at the moment of contact, so a contact made while it is false is ignored,
  // even if the flag turns true while the object still rests here.
  if (!other || !other->CompareTag("ThisObj") || !RayCastingForDetect::Flage) return;
  Debug::Log("RayCastingForDetect.Flage: True");
  Debug::Log("Other Game Object Tag: " + other->tag() + "Your Mission Is Complete");
  ++score;
  eng::Destroy(other);
}
