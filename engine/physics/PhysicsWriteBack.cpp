// A body's scripted moves, forces and velocities into the simulation before
// a step, and its simulated pose and velocity back into the scene after.
#include "engine/physics/PhysicsImpl.h"

namespace eng {

namespace {
// A world pose set in one change, so the children are marked moved once: the
// same values as SetPosition and then SetRotation.
void SetPose(Transform& t, Vector3 p, const Quaternion& q) {
  const Transform* parent = t.parent();
  const Vector3 local = parent ? parent->InverseTransformPoint(p) : p;
  const Quaternion turn = parent ? glm::inverse(parent->rotation()) * q : q;
  t.SetLocalPose(&local, &turn, nullptr);
}
}  // namespace

// The body's transform put at a pose the simulation holds already. A root
// whose watch holds this body's solids alone (or that has none) is moved
// in one go, with no one told: nothing else needs to hear of it (the balls
// of a room, a falling crate). Anything else moves as a script's move
// does, and the watches that only this body's solids hang on are taken
// off the list again (see KnownMove).
void PhysicsModule::Impl::PlaceBody(BodySlot& bs, Vector3 p, const Quaternion& q) {
  Transform& t = *bs.t;
  MoveWatch* mw = t.moveWatch();
  auto* tw = mw && mw->moved == &moved ? static_cast<TransformWatch*>(mw) : nullptr;
  if ((!mw || (tw && SolidsOf(*tw, bs))) && t.SetKnownRootPose(p, q, mw)) {
    bs.version = t.version();
    // As KnownMove leaves them; a watch already on the list stays there as it was.
    if (tw && tw->slot < 0)
      for (ColliderSlot* cs : tw->colliders) cs->seenVersion = cs->version = bs.version;
    return;
  }
  const std::size_t queued = moved.size();
  SetPose(t, p, q);
  bs.version = t.version();
  KnownMove(bs, queued);
}

void PhysicsModule::Impl::ApplyBodies() {
  for (auto& up : bodies) {
    BodySlot& bs = *up;
    Rigidbody& rb = *bs.rb;
    btRigidBody& b = *bs.body;
    ApplySettings(bs);
    auto& p = rb.pending_;
    if (p.movePosition || p.moveRotation) {
      Transform& t = rb.transform();
      Vector3 pos = p.movePosition.value_or(t.position());
      Quaternion rot = p.moveRotation.value_or(t.rotation());
      btTransform pose = Pose(pos, rot);
      b.setWorldTransform(pose);
      if (!bs.kinematic) b.setInterpolationWorldTransform(pose);
      PlaceBody(bs, pos, rot);
      b.activate(true);
      bs.stirred = true;
    }
    if (!bs.kinematic) {
      // Frozen axes hold still whatever velocity a script gives them.
      if (rb.velocity != rb.syncedVelocity_)
        b.setLinearVelocity(B(rb.velocity) * b.getLinearFactor()), b.activate(true);
      if (rb.angularVelocity != rb.syncedAngularVelocity_)
        b.setAngularVelocity(B(rb.angularVelocity) * b.getAngularFactor()), b.activate(true);
      if (p.any) {
        btScalar m = b.getMass();
        b.applyCentralForce(B(p.force + p.acceleration * float(m)));
        b.applyTorque(B(p.torque) + InertiaTimes(b, B(p.angularAcceleration)));
        b.applyCentralImpulse(B(p.impulse + p.velocityChange * float(m)));
        b.applyTorqueImpulse(B(p.angularImpulse) + InertiaTimes(b, B(p.angularVelocityChange)));
        if (!p.sleep) b.activate(true);
      }
      if (p.wake) b.activate(true);
      if (p.sleep) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setActivationState(ISLAND_SLEEPING);
      }
    }
    // Nothing was asked of the body (every force added sets `any`): what it
    // holds is the default already.
    if (p.any || p.movePosition || p.moveRotation || p.sleep || p.wake) p = Rigidbody::Pending{};
    bs.preVelocity = bs.kinematic ? Vector3(0) : G(b.getLinearVelocity());
  }
}

// A kinematic body that did not move since the last step touches what it
// touched then: it sleeps through the step, so that Bullet skips its pairs
// with what sleeps too (the static batches, resting bodies), and its pairs
// keep their contacts meanwhile. Moved, it is awake for the step and Bullet
// takes its velocity from the move; still, its velocity is zero, as Bullet
// would find it. When the static objects changed (a batch rebuilt, an object
// added), every kinematic body is tested once against the new ones.
void PhysicsModule::Impl::StillKinematic() {
  for (auto& up : bodies) {
    BodySlot& bs = *up;
    if (!bs.kinematic) continue;
    btRigidBody& b = *bs.body;
    if (bs.stirred || stirAll) {
      b.forceActivationState(ACTIVE_TAG);
      b.setDeactivationTime(0);
    } else if (b.getActivationState() != ISLAND_SLEEPING) {
      b.forceActivationState(ISLAND_SLEEPING);
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
    }
    bs.stirred = false;
  }
  stirAll = false;
}

// --- the simulation back into the scene -----------------------------------
void PhysicsModule::Impl::WriteBack() {
  for (auto& up : bodies) {
    BodySlot& bs = *up;
    Rigidbody& rb = *bs.rb;
    btRigidBody& b = *bs.body;
    if (bs.kinematic) {
      bs.preVelocity = G(b.getLinearVelocity());
      rb.sleeping_ = false;
      continue;
    }
    rb.sleeping_ = b.getActivationState() == ISLAND_SLEEPING;
    if (!b.isActive()) {
      rb.velocity = rb.syncedVelocity_ = G(b.getLinearVelocity());
      rb.angularVelocity = rb.syncedAngularVelocity_ = G(b.getAngularVelocity());
      continue;
    }
    const btTransform& w = b.getWorldTransform();
    PlaceBody(bs, G(w.getOrigin()), G(w.getRotation()));
    rb.velocity = rb.syncedVelocity_ = G(b.getLinearVelocity());
    rb.angularVelocity = rb.syncedAngularVelocity_ = G(b.getAngularVelocity());
  }
}

}  // namespace eng
