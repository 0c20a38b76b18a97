// A body's scripted moves, forces and velocities into the simulation before
// a step, and its simulated pose and velocity back into the scene after.
#include "engine/physics/PhysicsImpl.h"

namespace eng {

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
      const std::size_t queued = moved.size();
      t.SetPosition(pos);
      t.SetRotation(rot);
      bs.version = t.version();
      KnownMove(bs, queued);
      b.activate(true);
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
    p = Rigidbody::Pending{};
    bs.preVelocity = bs.kinematic ? Vector3(0) : G(b.getLinearVelocity());
  }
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
    Transform& t = rb.transform();
    const btTransform& w = b.getWorldTransform();
    const std::size_t queued = moved.size();
    t.SetPosition(G(w.getOrigin()));
    t.SetRotation(G(w.getRotation()));
    bs.version = t.version();
    KnownMove(bs, queued);
    rb.velocity = rb.syncedVelocity_ = G(b.getLinearVelocity());
    rb.angularVelocity = rb.syncedAngularVelocity_ = G(b.getAngularVelocity());
  }
}

}  // namespace eng
