#pragma once
// The physics world (Bullet inside). Each fixed step it pushes script-moved
// transforms and kinematic bodies into the simulation, steps once by the
// fixed length, writes dynamic bodies back to their transforms and then
// delivers contact and trigger events:
//
//   OnCollisionEnter / Stay / Exit  between solid colliders when at least one
//                                   of them belongs to a dynamic body;
//   OnTriggerEnter / Stay / Exit    when either collider is a trigger (a
//                                   trigger never produces collision events).
//
// Enter comes in the first step of an overlap, Stay in every following step
// while it lasts, Exit in the first step without it. Overlaps are found at
// the poses the step starts from (script moves included), so a body that the
// step itself carries into a trigger reports it one step later. Pairs of
// colliders that can never move (no body, never moved by script) are not
// tested. Events go to every live component of the collider's object and,
// when the collider belongs to a body on another object, of the body's object
// too. A handler that removes either party ends that event for the rest.
//
// Static colliders that have never moved are batched into one Bullet object
// (solids and triggers apart); the first script move takes a collider out.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace eng {

class PhysicsModule final : public Module {
 public:
  PhysicsModule();
  ~PhysicsModule() override;

  bool UsesPhase(Phase p) const override { return p == Phase::FixedStep; }
  void OnFixedStep(float dt) override;

  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  bool queriesHitTriggers = true;

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction q);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction q);
  void RaycastAllFrom(Vector3 origin, std::span<const Vector3> directions, float maxDistance,
                      std::span<std::vector<RaycastHit>> out, int layerMask, QueryTriggerInteraction q);
  int RaycastEach(std::span<const RayQuery> rays, std::span<RaycastHit> hits, int layerMask,
                  QueryTriggerInteraction q);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                  int layerMask, QueryTriggerInteraction q);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q);

  // Brings the simulation up to date with the scene (added and removed
  // components, script moves) without stepping. Queries do this themselves.
  void SyncTransforms();

  // Components register themselves while enabled on an active object.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  // Takes a component out of whichever module holds it. A collider of its
  // own that a script moves (a pooled round) is kept by the module while
  // out, to come back in at its next Add without being built again.
  static void Release(Collider& c);
  static void Release(Rigidbody& rb);
  // Takes a collider out and drops whatever the module kept of it (its end).
  static void Forget(Collider& c);

  // Counts for tests and tools.
  int bodyCount() const;
  int colliderCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Adds the physics module to an engine and registers the colliders and
// bodies already in its world.
PhysicsModule* InstallPhysics(Engine& engine);

}  // namespace eng
