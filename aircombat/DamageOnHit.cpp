#include "aircombat/DamageOnHit.h"

#include "aircombat/DamagePackage.h"

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(DamageOnHit) {
  t.base<DamageBase>();
  t.field("LifeTime", &DamageOnHit::LifeTime);
}

void DamageOnHit::OnEnable() {
  spent_ = false;
  eng::Pool().Despawn(&gameObject(), LifeTime);
}

void DamageOnHit::OnTriggerEnter(eng::Collider& other) {
  if (other.isTrigger) return;
  eng::Rigidbody* body = other.attachedRigidbody();
  Strike(body ? body->gameObject() : other.gameObject());
}

void DamageOnHit::OnCollisionEnter(const eng::Collision& c) {
  if (c.gameObject) Strike(c.rigidbody ? c.rigidbody->gameObject() : *c.gameObject);
}

bool DamageOnHit::Strike(eng::GameObject& other) {
  if (spent_ || IsOwn(other) || other.GetComponent<DamageBase>()) return false;
  spent_ = true;
  if (IsTarget(other)) other.SendMessage("ApplyDamage", DamagePackage{Damage, Owner});
  const eng::Transform& t = transform();
  if (eng::GameObject* fx = Effect.get())
    eng::Pool().Despawn(eng::Pool().Spawn(*fx, t.position(), t.rotation()), EffectLifeTime);
  eng::Pool().Despawn(&gameObject());
  return true;
}
