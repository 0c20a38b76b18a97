#pragma once
// Base of every collider shape. A collider belongs to the nearest enabled
// Rigidbody on its own object or an ancestor; without one it is static, and a
// static collider whose transform is moved by script follows it at the next
// physics step (or query). Sizes are scaled by the object's lossy scale.
//
// A disabled collider, or one on an inactive object, is out of the world: it
// takes part in no contact, trigger or query. Overlaps it had end silently,
// without an exit event; re-enabled, it starts afresh with enter events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // GetComponent and friends, wherever a body or collider is used
#include "engine/core/Math.h"
#include "engine/physics/ShapeField.h"

namespace eng {

class Rigidbody;
namespace detail { struct ColliderSlot; }

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
  ~Collider() override;

  // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and pushes nothing.
  ShapeField<bool> isTrigger = false;

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsModule;
  detail::ColliderSlot* slot_ = nullptr;  // set while the collider is in the physics world
  // While disabled after being in a world whose object it could keep (a
  // pooled round's): the module keeps it here, to take it up again.
  detail::ColliderSlot* parked_ = nullptr;
  bool moved_ = false;  // static, and moved by script at least once: tested against other statics
};

}  // namespace eng
