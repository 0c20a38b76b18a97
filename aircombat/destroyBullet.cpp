#include "aircombat/destroyBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(destroyBullet) {
  t.method("Function", &destroyBullet::Function);
  t.needsOnObject<eng::Rigidbody>("a Rigidbody");
  t.needsOnObject<eng::BoxCollider>("a BoxCollider");
}

void destroyBullet::OnCollisionEnter(const eng::Collision& c) {
  if (auto* body = GetComponent<eng::Rigidbody>()) body->isKinematic = false;
  if (auto* box = GetComponent<eng::BoxCollider>()) box->isTrigger = false;
  transform().SetParent(nullptr, true);
  // What hit it may be a pooled projectile: the pool takes it back.
  if (c.gameObject) eng::Pool().Despawn(c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject);
  // One removal however often it is hit before it goes.
  if (!IsInvoking("Function")) Invoke("Function", kFallTime);
}

void destroyBullet::Function() { eng::Destroy(&gameObject()); }
