#pragma once
// A scene's physics world rebuilt in plain Bullet, for benchmarks that hold a
// frame of the game against a Bullet step of the same world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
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

// The drone: the body on or under the object tagged "Player".
inline bool IsPlayer(eng::GameObject& go) {
  for (eng::Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().CompareTag("Player")) return true;
  return false;
}

inline btTransform Pose(const eng::Transform& t) {
  const eng::Quaternion q = t.rotation();
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), B(t.position()));
}

inline void NoZone(const char*) {}
inline void NoLeave() {}

// The scene's physics world, rebuilt in Bullet: every live box collider with
// its world pose and scaled size, dynamic where the scene gives it a body.
// Tuned (the fair baseline): as the engine tunes its own world,
// forceUpdateAllAabbs off, static colliders merged into one compound for
// solids and one for triggers, asleep, the same no-op profiler hooks, and
// bodies built as the engine builds them (no motion state, no gyroscopic
// term, the same friction, sleeping thresholds, damping and factors).
struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> moving;  // dynamic
  std::vector<const eng::Transform*> movingOf;  // the scene's transform of each moving body
  std::unique_ptr<btCompoundShape> batch[2];
  std::unique_ptr<btCollisionObject> batchObject[2];
  SkipStaticPairs filter;
  float dt;

  BulletWorld(eng::Engine& engine, bool tuned, float dt) : dt(dt) {
    world.setGravity({0, -9.81f, 0});
    world.getPairCache()->setOverlapFilterCallback(&filter);
    if (tuned) {
      world.setForceUpdateAllAabbs(false);
      btSetCustomEnterProfileZoneFunc(&NoZone);
      btSetCustomLeaveProfileZoneFunc(&NoLeave);
      for (auto& b : batch) b = std::make_unique<btCompoundShape>(true);
    }
    std::vector<eng::BoxCollider*> colliders;
    for (eng::GameObject* root : engine.world().roots()) Collect(*root, colliders);
    for (eng::BoxCollider* c : colliders) {
      const eng::Transform& t = c->transform();
      const eng::Vector3 scale = t.lossyScale();
      const eng::Vector3 half = c->size.get() * scale * 0.5f;
      shapes.push_back(std::make_unique<btBoxShape>(B(glm::abs(half))));
      const eng::Quaternion q = t.rotation();
      btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), B(t.TransformPoint(c->center)));
      eng::Rigidbody* rb = c->attachedRigidbody();
      if (tuned && !rb) {
        batch[c->isTrigger ? 1 : 0]->addChildShape(pose, shapes.back().get());
        continue;
      }
      const float mass = rb && !rb->isKinematic ? rb->mass : 0.f;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
      // Tuned, a body is built as the engine builds its own: no motion state
      // (the pose is read off the body), the same friction and sleeping
      // thresholds, no gyroscopic term, the rigid body's drag as damping and
      // its frozen axes as factors.
      if (!tuned) motions.push_back(std::make_unique<btDefaultMotionState>(pose));
      btRigidBody::btRigidBodyConstructionInfo info(mass, tuned ? nullptr : motions.back().get(),
                                                    shapes.back().get(), inertia);
      if (tuned) {
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        info.m_linearSleepingThreshold = info.m_angularSleepingThreshold = 0.1f;
      }
      auto body = std::make_unique<btRigidBody>(info);
      if (tuned) {
        body->setFlags(rb && !rb->useGravity ? BT_DISABLE_WORLD_GRAVITY : 0);
        if (rb) {
          const auto damping = [this](float drag) {
            return drag <= 0.f ? 0.f : std::clamp(1.f - std::pow(1.f + drag * this->dt, -1.f / this->dt), 0.f, 1.f);
          };
          body->setDamping(damping(rb->drag), damping(rb->angularDrag));
          namespace C = eng::RigidbodyConstraints;
          const int f = rb->constraints | (rb->freezeRotation ? C::FreezeRotation : 0);
          body->setLinearFactor(btVector3(f & C::FreezePositionX ? 0 : 1, f & C::FreezePositionY ? 0 : 1,
                                          f & C::FreezePositionZ ? 0 : 1));
          body->setAngularFactor(btVector3(f & C::FreezeRotationX ? 0 : 1, f & C::FreezeRotationY ? 0 : 1,
                                           f & C::FreezeRotationZ ? 0 : 1));
        }
      }
      if (c->isTrigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      if (rb && rb->isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
      }
      world.addRigidBody(body.get());
      if (rb && !rb->useGravity) body->setGravity({0, 0, 0});
      if (mass > 0 && IsPlayer(rb->gameObject())) {
        moving.push_back(body.get());
        movingOf.push_back(&rb->transform());
      }
      bodies.push_back(std::move(body));
    }
    if (tuned)
      for (int i = 0; i < 2; ++i) {
        batchObject[i] = std::make_unique<btCollisionObject>();
        batchObject[i]->setCollisionShape(batch[i].get());
        batchObject[i]->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                          (i == 1 ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        batchObject[i]->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(batchObject[i].get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      }
  }
  // Where set, the poses the moving body is put at, one a step in turn, as
  // a script moving the game's body each frame puts it.
  std::vector<btTransform> path;
  // The drone pushed as it flies: a velocity set each step, or its pose
  // from `path`.
  void Fly(int step) {
    if (!path.empty()) {
      const btTransform& pose = path[static_cast<std::size_t>(step) % path.size()];
      for (btRigidBody* b : moving) {
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        b->activate(true);
      }
      return;
    }
    const float t = static_cast<float>(step) * dt;
    for (btRigidBody* b : moving) {
      b->setLinearVelocity(btVector3(std::cos(t * 1.5708f), 0.4f * std::sin(t * 1.0472f), std::sin(t * 1.5708f)));
      b->activate(true);
    }
  }
  // The physics queries the game makes every frame, made here on the same
  // world through Bullet's own calls: a ray (radius 0) or a swept sphere,
  // from a point kept at the same offset from the moving body as the
  // game's query starts from it at set-up, with the game's direction,
  // length and radius. Triggers are left out where the game leaves them out.
  struct FrameQuery {
    std::size_t body;
    btVector3 offset, dir;
    float length, radius;
    bool triggers;
    bool skipOwn;  // the moving body it rides on is left out, as the game leaves out the drone
    float fallbackBelow;  // a sweep stopped nearer than this is followed by a ray taking every hit
  };
  std::vector<FrameQuery> queries;
  // A query the game makes from `from` along `dir`, set up while the scene is
  // where the game left it; false when no moving body is `drone`.
  bool AddQuery(const eng::Transform& drone, eng::Vector3 from, eng::Vector3 dir, float length, float radius,
                bool triggers, bool skipOwn = false, float fallbackBelow = 0) {
    for (std::size_t i = 0; i < moving.size(); ++i)
      if (movingOf[i] == &drone) {
        queries.push_back(
            {i, B(from - drone.position()), B(glm::normalize(dir)), length, radius, triggers, skipOwn, fallbackBelow});
        return true;
      }
    return false;
  }
  int hits = 0;  // kept so that the queries cannot be left out
  int fallbacks = 0;
  // The drone moved by script between the game's queries (the room-tour
  // drone's hover bob before its probes, its tilt before the camera's
  // queries): before each query listed here, the moving bodies' new pose is
  // pushed into the world, as any physics under the game must do before the
  // next query sees the drone. The moves go back and forth (a lift, a turn
  // about the drone's own sideways axis, then both undone), so the drone
  // flies the same path.
  std::vector<std::size_t> scriptMovesBefore;
  int scriptMoves = 0;
  void ScriptMove() {
    if (moving.empty()) return;
    const float sign = (scriptMoves & 2) ? -1.f : 1.f;
    const btTransform& lead = moving.front()->getWorldTransform();
    btTransform delta = btTransform::getIdentity();
    if (scriptMoves % 2 == 0) {
      delta.setOrigin(btVector3(0, 0.0005f * sign, 0));
    } else {
      const btVector3 pivot = lead.getOrigin();
      const btTransform turn(btQuaternion(lead.getBasis().getColumn(0), 0.001f * sign));
      delta = btTransform(btQuaternion::getIdentity(), pivot) * turn * btTransform(btQuaternion::getIdentity(), -pivot);
    }
    ++scriptMoves;
    for (btRigidBody* b : moving) {
      b->setWorldTransform(delta * b->getWorldTransform());
      b->setInterpolationWorldTransform(b->getWorldTransform());
      b->activate(true);
      world.updateSingleAabb(b);
    }
  }
  void Query() {
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
      bool triggers;
      const btCollisionObject* own;
      Ray(const btVector3& a, const btVector3& b, bool t, const btCollisionObject* o)
          : ClosestRayResultCallback(a, b), triggers(t), own(o) {}
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        return o != own && (triggers || o->hasContactResponse()) && ClosestRayResultCallback::needsCollision(p);
      }
    };
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
      bool triggers;
      const btCollisionObject* own;
      Sweep(const btVector3& a, const btVector3& b, bool t, const btCollisionObject* o)
          : ClosestConvexResultCallback(a, b), triggers(t), own(o) {}
      bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        return o != own && (triggers || o->hasContactResponse()) && ClosestConvexResultCallback::needsCollision(p);
      }
    };
    for (std::size_t qi = 0; qi < queries.size(); ++qi) {
      const FrameQuery& q = queries[qi];
      if (std::find(scriptMovesBefore.begin(), scriptMovesBefore.end(), qi) != scriptMovesBefore.end()) ScriptMove();
      const btVector3 from = moving[q.body]->getWorldTransform().getOrigin() + q.offset;
      const btVector3 to = from + q.dir * q.length;
      const btCollisionObject* own = q.skipOwn ? moving[q.body] : nullptr;
      if (q.radius <= 0) {
        Ray cb(from, to, q.triggers, own);
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
      } else {
        btSphereShape sphere(q.radius);
        Sweep cb(from, to, q.triggers, own);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb);
        hits += cb.hasHit();
        if (cb.hasHit() && cb.m_closestHitFraction * q.length < q.fallbackBelow) {
          struct All : btCollisionWorld::AllHitsRayResultCallback {
            bool triggers;
            All(const btVector3& a, const btVector3& b, bool t) : AllHitsRayResultCallback(a, b), triggers(t) {}
            bool needsCollision(btBroadphaseProxy* p) const override {
              auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
              return (triggers || o->hasContactResponse()) && AllHitsRayResultCallback::needsCollision(p);
            }
          };
          All all(from, to, q.triggers);
          world.rayTest(from, to, all);
          hits += all.m_collisionObjects.size();
          ++fallbacks;
        }
      }
    }
  }
  // The pairs touching a moving body after a step, read off the step's
  // manifolds as the game's contact and trigger handlers need them every
  // step (the flying drone's trigger stays inside what it passes through).
  int touching = 0;  // kept so that the walk cannot be left out
  void Touching() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const bool moves = std::find(moving.begin(), moving.end(), m->getBody0()) != moving.end() ||
                         std::find(moving.begin(), moving.end(), m->getBody1()) != moving.end();
      if (!moves) continue;
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() < 0) {
          ++touching;
          break;
        }
    }
  }
  ~BulletWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : batchObject)
      if (o) world.removeCollisionObject(o.get());
  }
};

// The fair baseline's loop: a world tuned as the engine tunes its own, the
// drone's body pushed every step as the flying drone is; with `queries`, the
// game's per-frame queries made on it too; with `contacts`, the pairs
// touching the drone read after each step.
inline void FlyAndStep(benchmark::State& state, BulletWorld& bullet, float dt, bool queries = false,
                       bool contacts = false) {
  int step = 0;
  for (auto _ : state) {
    bullet.Fly(step++);
    bullet.world.stepSimulation(dt, 0, dt);
    if (contacts) bullet.Touching();
    if (queries) bullet.Query();
  }
  benchmark::DoNotOptimize(bullet.hits);
  benchmark::DoNotOptimize(bullet.touching);
  if (contacts) state.counters["touching"] = static_cast<double>(bullet.touching) / static_cast<double>(state.iterations());
  state.counters["bodies"] = static_cast<double>(bullet.bodies.size());
  state.counters["moving"] = static_cast<double>(bullet.moving.size());
  if (queries) state.counters["queries"] = static_cast<double>(bullet.queries.size());
  if (queries) state.counters["fallbacks"] = static_cast<double>(bullet.fallbacks) / static_cast<double>(state.iterations());
}

}  // namespace bench
