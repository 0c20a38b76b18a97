#pragma once
// A scene's physics world rebuilt in plain Bullet, for benchmarks that hold a
// frame of the game against a Bullet step of the same world.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace bench {

inline void Collect(eng::GameObject& go, std::vector<eng::BoxCollider*>& out) {
  if (!go.activeInHierarchy()) return;
  for (auto* c : go.GetComponents<eng::BoxCollider>())
    if (c->enabled()) out.push_back(c);
  for (eng::Transform* ch : go.transform().children()) Collect(ch->gameObject(), out);
}

inline btVector3 B(eng::Vector3 v) { return {v.x, v.y, v.z}; }

// Pairs of two static colliders never touch anything that moves: left out,
// as the engine's world leaves them out.
struct SkipStaticPairs : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    return !(oa->isStaticObject() && ob->isStaticObject());
  }
};

// The scene's physics world, rebuilt in Bullet: every live box collider with
// its world pose and scaled size, dynamic where the scene gives it a body.
struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  SkipStaticPairs filter;

  explicit BulletWorld(eng::Engine& engine) {
    world.setGravity({0, -9.81f, 0});
    world.getPairCache()->setOverlapFilterCallback(&filter);
    std::vector<eng::BoxCollider*> colliders;
    for (eng::GameObject* root : engine.world().roots()) Collect(*root, colliders);
    for (eng::BoxCollider* c : colliders) {
      const eng::Transform& t = c->transform();
      const eng::Vector3 scale = t.lossyScale();
      const eng::Vector3 half = c->size.get() * scale * 0.5f;
      shapes.push_back(std::make_unique<btBoxShape>(B(glm::abs(half))));
      const eng::Quaternion q = t.rotation();
      btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), B(t.TransformPoint(c->center)));
      motions.push_back(std::make_unique<btDefaultMotionState>(pose));
      eng::Rigidbody* rb = c->GetComponent<eng::Rigidbody>();
      const float mass = rb && !rb->isKinematic ? rb->mass : 0.f;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shapes.back().get(), inertia);
      auto body = std::make_unique<btRigidBody>(info);
      if (c->isTrigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addRigidBody(body.get());
      if (rb && !rb->useGravity) body->setGravity({0, 0, 0});
      bodies.push_back(std::move(body));
    }
  }
  ~BulletWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

}  // namespace bench
