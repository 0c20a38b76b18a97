/*
 * Ties a collider's life to the physics module: enabling adds it, disabling releases it,
 * destruction makes the module forget it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::~Collider() { PhysicsModule::Forget(*this); }

void Collider::OnEnable() {
  // Without an engine or a physics module, enabling does nothing.
  if (!Engine::exists()) return;
  if (auto* m = Engine::current().Get<PhysicsModule>()) m->Add(*this);
}

void Collider::OnDisable() { PhysicsModule::Release(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at its own object; disabled bodies are passed over.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

}  // namespace eng

using eng::Collider;
DH_COMPONENT(Collider) { t.field("isTrigger", &Collider::isTrigger); }
