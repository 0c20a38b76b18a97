// One frame of an air battle: N aircraft on autopilot, each firing its gun
// whenever the fire interval allows, their rounds flying until their life
// runs out (about eight per aircraft at any time). A round is a trigger that
// flies itself, with no simulated body. The engine's frame (flight
// model, weapon lists and launchers, the projectile pool, physics and its
// events) is set against the same bodies stepped by the Bullet library
// alone, for N = 10, 100 and 1000. The aircraft fly side by side, so no
// round meets an aircraft and both sides keep the same bodies.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "aircombat/DamageOnHit.h"
#include "aircombat/FlightSystem.h"
#include "aircombat/WeaponController.h"
#include "aircombat/WeaponLauncher.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kSpacing = 30;      // between neighbours, across the line
constexpr float kFireRate = 0.1f;   // shots 0.2 s apart
constexpr float kLifeTime = 1.6f;   // rounds alive per aircraft: 8
constexpr float kRoundSpeed = 400;
constexpr int kWarmUp = 100;        // frames until the rounds in flight are steady

eng::Vector3 PlaneAt(int i) { return {float(i) * kSpacing, 100.f, 0.f}; }

struct Battle {
  eng::Engine engine{Options()};
  eng::PhysicsModule* physics = eng::InstallPhysics(engine);
  std::vector<WeaponController*> lists;
  static eng::EngineOptions Options() {
    eng::EngineOptions o;
    o.seed = 1;
    o.fixedDeltaTime = kDt;
    return o;
  }
  explicit Battle(int n) {
    auto& w = engine.world();
    eng::GameObject* round = w.CreateObject("Round");
    round->SetActive(false);
    auto* cap = round->AddComponent<eng::CapsuleCollider>();
    cap->isTrigger = true, cap->direction = 2, cap->radius = 0.35f, cap->height = 11.f, cap->center = eng::Vector3{0, 0, -4.5f};
    auto* hit = round->AddComponent<DamageOnHit>();
    hit->LifeTime = kLifeTime, hit->Speed = kRoundSpeed;
    for (int i = 0; i < n; ++i) {
      eng::GameObject* plane = w.CreateObject("Plane");
      plane->transform().SetPosition(PlaneAt(i));
      auto* body = plane->AddComponent<eng::Rigidbody>();
      body->useGravity = false, body->freezeRotation = true;
      plane->AddComponent<eng::BoxCollider>()->size = eng::Vector3{2.2f, 1.6f, 8.2f};
      auto* flight = plane->AddComponent<FlightSystem>();
      flight->AutoPilot = flight->FollowTarget = true;
      // A goal far ahead and a little to the side: every pilot steers and banks.
      flight->PositionTarget = flight->positionTarget = PlaneAt(i) + eng::Vector3(float(i % 7) * 20.f - 60.f, 0, 50000);
      eng::GameObject* gun = w.CreateObject("Gun", &plane->transform());
      gun->transform().SetLocalPosition({0, 0, 5});
      auto* l = gun->AddComponent<WeaponLauncher>();
      l->Missile = eng::Ref<eng::GameObject>(round);
      l->InfinityAmmo = true, l->FireRate = kFireRate, l->Spread = 0, l->PhysicsProjectile = false;
      lists.push_back(plane->AddComponent<WeaponController>());
    }
    for (int f = 0; f < kWarmUp; ++f) Frame();
  }
  void Frame() {
    engine.Frame(kDt);
    for (auto* l : lists) l->LaunchWeapon();
  }
};

void BM_AirBattleFrame_Engine(benchmark::State& state) {
  Battle battle(int(state.range(0)));
  for (auto _ : state) battle.Frame();
  state.counters["bodies"] = double(battle.engine.world().pool().shownCount() + battle.lists.size());
}
BENCHMARK(BM_AirBattleFrame_Engine)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same bodies in Bullet alone: each aircraft is given the velocity and
// turn its pilot would set; each round is a collision object without
// contact response that the program moves.
void BM_AirBattleFrame_BulletAlone(benchmark::State& state) {
  const int n = int(state.range(0));
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  btBoxShape planeShape(btVector3(1.1f, 0.8f, 4.1f));
  // The round's capsule reaches back behind it, as its collider's centre does.
  btCapsuleShapeZ capsule(0.35f, 11.f - 0.7f);
  btCompoundShape roundShape;
  roundShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, -4.5f)), &capsule);
  std::vector<std::unique_ptr<btRigidBody>> planes;
  std::vector<std::unique_ptr<btCollisionObject>> rounds;
  std::vector<btVector3> roundVelocity;
  std::vector<float> age;
  const int perPlane = int(kLifeTime / (2 * kFireRate));
  auto make = [&](btCollisionShape* shape, float mass, eng::Vector3 p) {
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    auto b = std::make_unique<btRigidBody>(ci);
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
    b->setAngularFactor(0);
    b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get());
    return b;
  };
  for (int i = 0; i < n; ++i) {
    planes.push_back(make(&planeShape, 30, PlaneAt(i)));
    for (int k = 0; k < perPlane; ++k) {
      auto r = std::make_unique<btCollisionObject>();
      r->setCollisionShape(&roundShape);
      const eng::Vector3 p = PlaneAt(i) + eng::Vector3(0, 0, 5 + k * 100.f);
      r->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      r->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(r.get());
      rounds.push_back(std::move(r));
      roundVelocity.push_back(btVector3(0, 0, kRoundSpeed + 100));
      age.push_back(k * 2 * kFireRate);
    }
  }
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      btRigidBody& b = *planes[i];
      btTransform t = b.getWorldTransform();
      t.setRotation(t.getRotation() * btQuaternion(btVector3(0, 0, 1), 0.0001f));
      b.setWorldTransform(t);
      b.setLinearVelocity(t.getBasis() * btVector3(0, 0, 100));
    }
    // Each round moves itself along its velocity; one whose life is over
    // starts again at its muzzle, as a pooled one does.
    for (std::size_t r = 0; r < rounds.size(); ++r) {
      btCollisionObject& o = *rounds[r];
      age[r] += kDt;
      if (age[r] >= kLifeTime) {
        age[r] = 0;
        const btTransform& muzzle = planes[r / perPlane]->getWorldTransform();
        o.setWorldTransform(btTransform(muzzle.getRotation(), muzzle * btVector3(0, 0, 5)));
        roundVelocity[r] = muzzle.getBasis() * btVector3(0, 0, kRoundSpeed + 100);
      } else {
        btTransform t = o.getWorldTransform();
        t.setOrigin(t.getOrigin() + roundVelocity[r] * kDt);
        o.setWorldTransform(t);
      }
      world.updateSingleAabb(&o);
    }
    world.stepSimulation(kDt, 0, kDt);
  }
  state.counters["bodies"] = double(planes.size() + rounds.size());
  for (auto& b : planes) world.removeRigidBody(b.get());
  for (auto& o : rounds) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_AirBattleFrame_BulletAlone)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
