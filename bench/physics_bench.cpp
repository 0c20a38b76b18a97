// One fixed physics step of a furnished room: 300 static colliders, 10
// dynamic bodies and 20 triggers, stepped through the engine's physics module
// and, for comparison, the same world built and stepped in Bullet alone.
// The bodies are thrown up again every 50 steps so that they stay awake.
// BM_PhysicsStep_BulletBatched is the fair baseline: the statics merged into
// one compound for solids and one for triggers, as the engine batches them,
// with the same tuning and the same no-op profiler hooks; after each step
// both Bullet baselines read every awake body's pose out, as a program must
// to draw it (the engine writes it into the body's transform). Their balls
// are built as the engine builds a body: no gyroscopic term, a new rigid
// body's drag and angular drag as damping.
//
// BM_PhysicsSync: the sync every step and query starts with, in a room of
// 30 or 300 still colliders where a script moves one door between syncs. It
// costs what changed, not what the room holds: both sizes should take about
// the same time.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kStatics = 300;  // the floor and 299 pieces of furniture
constexpr int kBodies = 10;
constexpr int kTriggers = 20;
constexpr int kRelaunch = 50;

eng::Vector3 FurnitureAt(int i) { return {float(i % 20) * 2.f - 19.f, 0.25f, float(i / 20) * 2.f - 15.f}; }
eng::Vector3 TriggerAt(int i) { return {float(i % 5) * 4.f - 9.f, 1.5f, float(i / 5) * 4.f - 7.f}; }
eng::Vector3 BodyAt(int i) { return {float(i % 5) * 3.f - 6.f + 1.f, 3.f, float(i / 5) * 3.f - 1.5f}; }
eng::Vector3 Launch(int i) { return {float(i % 3) - 1.f, 6.f, float(i % 2) - 0.5f}; }

// A seeded engine with the physics module alone.
struct PhysicsWorld {
  eng::Engine engine{Options()};
  eng::PhysicsModule* physics = eng::InstallPhysics(engine);
  static eng::EngineOptions Options() {
    eng::EngineOptions o;
    o.seed = 1;
    o.fixedDeltaTime = kDt;
    return o;
  }
};

void BM_PhysicsStep_Engine(benchmark::State& state) {
  PhysicsWorld pw;
  eng::PhysicsModule* physics = pw.physics;
  auto& w = pw.engine.world();
  auto* floor = w.CreateObject("floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<eng::BoxCollider>()->size = {40, 1, 40};
  for (int i = 0; i < kStatics - 1; ++i) {
    auto* go = w.CreateObject("furniture");
    go->transform().SetPosition(FurnitureAt(i));
    go->AddComponent<eng::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }
  for (int i = 0; i < kTriggers; ++i) {
    auto* go = w.CreateObject("trigger");
    go->transform().SetPosition(TriggerAt(i));
    auto* b = go->AddComponent<eng::BoxCollider>();
    b->isTrigger = true;
  }
  std::vector<eng::Rigidbody*> bodies;
  for (int i = 0; i < kBodies; ++i) {
    auto* go = w.CreateObject("ball");
    go->transform().SetPosition(BodyAt(i));
    go->AddComponent<eng::SphereCollider>()->radius = 0.25f;
    bodies.push_back(go->AddComponent<eng::Rigidbody>());
  }
  physics->SyncTransforms();
  int step = 0;
  for (auto _ : state) {
    if (++step % kRelaunch == 0)
      for (int i = 0; i < kBodies; ++i) bodies[i]->velocity = Launch(i);
    physics->OnFixedStep(kDt);
  }
}
BENCHMARK(BM_PhysicsStep_Engine);

// Bullet's damping for a drag per second, as the engine converts it.
btScalar Damping(float drag) {
  return drag <= 0.f ? 0.f : std::clamp(1.f - std::pow(1.f + drag * kDt, -1.f / kDt), 0.f, 1.f);
}

// Both Bullet baselines: the balls dropped into the world, stepped and
// relaunched as the engine's side does, and taken out again.
void StepBalls(benchmark::State& state, btDiscreteDynamicsWorld& world,
               std::vector<std::unique_ptr<btCollisionShape>>& shapes) {
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  const eng::Rigidbody defaults;
  for (int i = 0; i < kBodies; ++i) {
    shapes.push_back(std::make_unique<btSphereShape>(0.25f));
    btVector3 inertia;
    shapes.back()->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, shapes.back().get(), inertia);
    const eng::Vector3 p = BodyAt(i);
    ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    ci.m_friction = 0.6f;
    ci.m_linearSleepingThreshold = ci.m_angularSleepingThreshold = 0.1f;
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    // As the engine builds a body: no gyroscopic term, and a new rigid
    // body's drag and angular drag as Bullet's damping.
    bodies.back()->setFlags(0);
    bodies.back()->setDamping(Damping(defaults.drag), Damping(defaults.angularDrag));
    world.addRigidBody(bodies.back().get());
  }
  struct Pose {
    btVector3 position;
    btQuaternion rotation;
  };
  std::vector<Pose> poses(kBodies);
  int step = 0;
  for (auto _ : state) {
    if (++step % kRelaunch == 0)
      for (int i = 0; i < kBodies; ++i) {
        const eng::Vector3 v = Launch(i);
        bodies[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
        bodies[i]->activate(true);
      }
    world.stepSimulation(kDt, 0, kDt);
    // What any program that draws its bodies does after a step, as the
    // engine's write-back does into each awake body's transform: read the
    // pose out, its rotation as a quaternion.
    for (int i = 0; i < kBodies; ++i)
      if (bodies[i]->isActive()) {
        const btTransform& t = bodies[i]->getWorldTransform();
        poses[i] = {t.getOrigin(), t.getRotation()};
      }
    benchmark::DoNotOptimize(poses.data());
  }
  for (auto& b : bodies) world.removeRigidBody(b.get());
}

// The same world, built the way a plain Bullet program would, with the same
// tuning the engine uses (static objects asleep, only moving AABBs updated).
void BM_PhysicsStep_BulletAlone(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto addStatic = [&](btCollisionShape* shape, eng::Vector3 p, bool trigger) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape);
    obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    obj->setFriction(0.6f);
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(obj));
  };
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
  addStatic(shapes.back().get(), {0, -0.5f, 0}, false);
  for (int i = 0; i < kStatics - 1; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    addStatic(shapes.back().get(), FurnitureAt(i), false);
  }
  for (int i = 0; i < kTriggers; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    addStatic(shapes.back().get(), TriggerAt(i), true);
  }
  StepBalls(state, world, shapes);
  for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_PhysicsStep_BulletAlone);

void NoZone(const char*) {}
void NoLeave() {}

void BM_PhysicsStep_BulletBatched(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  btSetCustomEnterProfileZoneFunc(&NoZone);
  btSetCustomLeaveProfileZoneFunc(&NoLeave);

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btCompoundShape solids(true), triggers(true);
  auto pose = [](eng::Vector3 p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); };
  shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
  solids.addChildShape(pose({0, -0.5f, 0}), shapes.back().get());
  for (int i = 0; i < kStatics - 1; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    solids.addChildShape(pose(FurnitureAt(i)), shapes.back().get());
  }
  for (int i = 0; i < kTriggers; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    triggers.addChildShape(pose(TriggerAt(i)), shapes.back().get());
  }
  btCollisionObject batch[2];
  btCompoundShape* batchShape[2] = {&solids, &triggers};
  for (int i = 0; i < 2; ++i) {
    batch[i].setCollisionShape(batchShape[i]);
    batch[i].setFriction(0.6f);
    batch[i].setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (i == 1 ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    batch[i].setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&batch[i], btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  StepBalls(state, world, shapes);
  for (auto& o : batch) world.removeCollisionObject(&o);
}
BENCHMARK(BM_PhysicsStep_BulletBatched);

void BM_PhysicsSync(benchmark::State& state) {
  PhysicsWorld pw;
  eng::PhysicsModule* physics = pw.physics;
  auto& w = pw.engine.world();
  const int statics = int(state.range(0));
  for (int i = 0; i < statics; ++i) {
    auto* go = w.CreateObject("furniture");
    go->transform().SetPosition(FurnitureAt(i));
    go->AddComponent<eng::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }
  auto* hinge = w.CreateObject("hinge");
  auto* door = w.CreateObject("door", &hinge->transform());
  door->transform().SetLocalPosition({0.5f, 1, 0});
  door->AddComponent<eng::BoxCollider>()->size = {1, 2, 0.05f};
  physics->SyncTransforms();
  float angle = 0;
  for (auto _ : state) {
    angle = angle > 90.f ? 0.f : angle + 1.f;
    hinge->transform().SetLocalEulerAngles({0, angle, 0});
    physics->SyncTransforms();
  }
  state.counters["colliders"] = physics->colliderCount();
}
BENCHMARK(BM_PhysicsSync)->Arg(30)->Arg(300);

}  // namespace
