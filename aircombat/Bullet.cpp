/*
 * Turns a held button into a stream of pooled projectiles: OnClick and OnClickUp only flip
 * PointerDown, and Update does the spawning.
 */
#include "aircombat/Bullet.h"

#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(Bullet) {
  t.field("thebullet", &Bullet::thebullet).required();
  t.field("speed", &Bullet::speed);
  t.field("PointerDown", &Bullet::PointerDown);
  t.method("OnClick", &Bullet::OnClick);
  t.method("OnClickUp", &Bullet::OnClickUp);
}

void Bullet::Update() {
  if (!PointerDown) return;
  eng::GameObject* tmpl = thebullet.get();
  if (!tmpl) return;
  eng::Transform& t = transform();
  eng::GameObject* shot = eng::Pool().Spawn(*tmpl, t.position(), t.rotation());
  // A template without a body is still spawned and removed, but gets no push.
  if (auto* body = shot->GetComponent<eng::Rigidbody>()) {
    body->velocity = {0, 0, 0};  // a reused copy starts from rest, as a new one does
    body->AddForce(t.forward() * speed);
  }
  // The copy goes back to the pool rather than being destroyed, so its state outlives this shot.
  eng::Pool().Despawn(shot, kLifeTime);
}

void Bullet::OnClick() { PointerDown = true; }

void Bullet::OnClickUp() {
  PointerDown = false;
  eng::Log::Write("Pointer Is Up");
}
