/*
 * Runs one life of a pooled projectile. OnEnable resets its state and starts the lifetime,
 * FixedUpdate moves it if it has no body, and both contact callbacks lead to Strike, which deals
 * the damage once and returns the projectile to the pool.
 */
#include "aircombat/DamageOnHit.h"

#include "aircombat/DamagePackage.h"

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(DamageOnHit) {
  t.base<DamageBase>();
  t.field("LifeTime", &DamageOnHit::LifeTime);
  t.field("Speed", &DamageOnHit::Speed);
  t.needsOnObject<eng::Collider>("a collider");  // it strikes on contact
}

void DamageOnHit::OnEnable() {
  // A reused copy still holds the flags of its last life; with spent_ left true it would strike
  // nothing.
  spent_ = false;
  launched_ = false;
  flies_ = Speed > 0 && !GetComponent<eng::Rigidbody>();
  eng::Pool().Despawn(&gameObject(), LifeTime);
}

void DamageOnHit::FixedUpdate() {
  if (!flies_) return;
  eng::Transform& t = transform();
  if (!launched_) {
    // The owner is handed over after the spawn: its velocity is read here.
    launched_ = true;
    velocity_ = t.forward() * Speed;
    if (eng::GameObject* owner = Owner.get())
      if (auto* body = owner->GetComponent<eng::Rigidbody>()) velocity_ += body->velocity;
  }
  t.SetPosition(t.position() + velocity_ * eng::Time::deltaTime());
}

void DamageOnHit::OnTriggerEnter(eng::Collider& other) {
  if (other.isTrigger) return;
  // The collider may sit on a child, so the hit goes to the object that holds the body.
  eng::Rigidbody* body = other.attachedRigidbody();
  Strike(body ? body->gameObject() : other.gameObject());
}

void DamageOnHit::OnCollisionEnter(const eng::Collision& c) {
  if (c.gameObject) Strike(c.rigidbody ? c.rigidbody->gameObject() : *c.gameObject);
}

bool DamageOnHit::Strike(eng::GameObject& other) {
  if (spent_ || IsOwn(other) || other.GetComponent<DamageBase>()) return false;
  // Set before anything is sent, so that several contacts in one step count as one hit.
  spent_ = true;
  // An object whose tag is no target takes no damage but still uses up the projectile.
  if (IsTarget(other)) other.SendMessage("ApplyDamage", DamagePackage{Damage, Owner});
  const eng::Transform& t = transform();
  if (eng::GameObject* fx = Effect.get())
    eng::Pool().Despawn(eng::Pool().Spawn(*fx, t.position(), t.rotation()), EffectLifeTime);
  eng::Pool().Despawn(&gameObject());
  return true;
}
