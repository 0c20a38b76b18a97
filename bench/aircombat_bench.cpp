// One frame of an air battle: N aircraft on autopilot, each firing its gun
// whenever the fire interval allows, their rounds flying until their life
// runs out. A round is a trigger that flies itself, with no simulated body.
// The engine's frame (flight model, weapon lists and launchers, the
// projectile pool, physics and its events) is set against the same bodies
// stepped by the Bullet library alone, for N = 10, 100 and 1000.
//
// The airspace grows with the fleet: the aircraft fly side by side in one
// line, a fixed distance apart, so the density of aircraft and rounds is the
// same at every N and the cost per aircraft shows how the frame scales. No
// round meets another aircraft; each meets its own aircraft in its first
// step, as a round leaving the muzzle does.
//
// What keeps the Bullet side fair: the same bodies (one box body per
// aircraft, one trigger capsule per round in flight, 8 per aircraft on both
// sides, counted as "rounds"), the same shots (every kShotFrames frames,
// each round moved once in the step it was fired in and returned after
// kLifeFrames), the same world tuning as the engine's (no forced update of
// every bound, only moved objects update theirs), the same kWarmUp frames
// before timing and one step per frame. It sets no more than the poses and
// velocities the engine would set, and it reuses a spent round by moving it
// back to the muzzle, where the engine's pool hides the round (its Bullet
// object leaves the world) and shows it again (a new one comes in). A round
// is built as the engine builds its collider: a kinematic object (moved by
// the program, so outside the islands and the solver) with the capsule
// itself as its shape, placed behind the round's pose by the centre.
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
constexpr float kSpacing = 30;  // between neighbours, across the line
// Shots are two fire intervals apart: half a frame short of kShotFrames
// frames, so the clock's rounding never makes the gap a frame longer.
constexpr int kShotFrames = 10;
constexpr float kFireRate = (float(kShotFrames) - 0.5f) * kDt / 2;
constexpr int kLifeFrames = 80;  // the pool returns a round in the frame its life ends
constexpr float kLifeTime = float(kLifeFrames) * kDt;
constexpr int kRoundsPerPlane = kLifeFrames / kShotFrames;  // in flight at any time: 8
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
  const double planes = double(battle.lists.size());
  state.counters["rounds"] = double(battle.engine.world().pool().shownCount()) / planes;
  state.counters["bodies"] = double(battle.engine.world().pool().shownCount()) + planes;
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
  // The round's capsule reaches back behind it, as its collider's centre
  // does: its object is placed that far behind the round's own pose, as the
  // engine places a collider's object with a centre.
  btCapsuleShapeZ capsule(0.35f, 11.f - 0.7f);
  const btTransform roundLocal(btQuaternion::getIdentity(), btVector3(0, 0, -4.5f));
  std::vector<std::unique_ptr<btRigidBody>> planes;
  std::vector<std::unique_ptr<btCollisionObject>> rounds;
  std::vector<btTransform> roundPose;  // the round's own, ahead of its object's
  std::vector<btVector3> roundVelocity;
  std::vector<int> age;  // frames since the shot
  const int perPlane = kRoundsPerPlane;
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
      r->setCollisionShape(&capsule);
      const eng::Vector3 p = PlaneAt(i) + eng::Vector3(0, 0, 5 + float(k * kShotFrames) * kDt * (kRoundSpeed + 100));
      roundPose.push_back(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      r->setWorldTransform(roundPose.back() * roundLocal);
      // Moved by the program, not simulated: kinematic, as the engine flags
      // a collider that a script moves (the island and solver passes skip it).
      r->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
      world.addCollisionObject(r.get());
      rounds.push_back(std::move(r));
      roundVelocity.push_back(btVector3(0, 0, kRoundSpeed + 100));
      age.push_back(k * kShotFrames);
    }
  }
  auto frame = [&] {
    for (int i = 0; i < n; ++i) {
      btRigidBody& b = *planes[i];
      btTransform t = b.getWorldTransform();
      t.setRotation(t.getRotation() * btQuaternion(btVector3(0, 0, 1), 0.0001f));
      b.setWorldTransform(t);
      b.setLinearVelocity(t.getBasis() * btVector3(0, 0, 100));
    }
    // Each round moves itself along its velocity; one whose life is over
    // is fired again from its muzzle, as a pooled one is, and moves in that
    // step too (the engine's round is fired after a frame and moves in the
    // next one).
    for (std::size_t r = 0; r < rounds.size(); ++r) {
      btCollisionObject& o = *rounds[r];
      btTransform& t = roundPose[r];
      if (++age[r] == kLifeFrames) {
        age[r] = 0;
        const btTransform& muzzle = planes[r / std::size_t(perPlane)]->getWorldTransform();
        t = btTransform(muzzle.getRotation(), muzzle * btVector3(0, 0, 5));
        roundVelocity[r] = muzzle.getBasis() * btVector3(0, 0, kRoundSpeed + 100);
      }
      t.setOrigin(t.getOrigin() + roundVelocity[r] * kDt);
      o.setWorldTransform(t * roundLocal);
      world.updateSingleAabb(&o);
    }
    world.stepSimulation(kDt, 0, kDt);
  };
  // As many frames before timing as the engine's side: the broadphase tree
  // Bullet builds as the objects come in is poor for a long line of them,
  // and it improves it a little every step.
  for (int f = 0; f < kWarmUp; ++f) frame();
  for (auto _ : state) frame();
  state.counters["rounds"] = double(rounds.size()) / double(n);
  state.counters["bodies"] = double(planes.size() + rounds.size());
  for (auto& b : planes) world.removeRigidBody(b.get());
  for (auto& o : rounds) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_AirBattleFrame_BulletAlone)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
