// Rigid bodies built from their colliders, and their settings.
#include "engine/physics/PhysicsImpl.h"

namespace eng {

namespace {

// Bullet damps by (1 - d)^dt per step; a drag of k per second slows by
// 1 / (1 + k dt) per step.
btScalar BulletDamping(float drag, float dt) {
  // Returning early also keeps a zero step out of the division in the exponent below.
  if (drag <= 0.f || dt <= 0.f) return 0;
  // Solves (1 - d)^dt = 1 / (1 + k dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50, about
  // 0.63, and Bullet's 0.37^0.02 gives back 1 / 1.02 per step.
  return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

}  // namespace

void PhysicsModule::Impl::DetachBody(BodySlot& bs) {
  // The world holds a raw pointer, so the body leaves it before being freed.
  if (bs.body) world.removeRigidBody(bs.body.get());
  bs.body.reset();
  bs.dirty = true;
}

void PhysicsModule::Impl::RebuildBody(BodySlot& bs) {
  Rigidbody& rb = *bs.rb;
  // The old body goes first because it may still point at the compound replaced below.
  DetachBody(bs);
  const Transform& t = rb.transform();
  btTransform pose = PoseOf(t);
  btTransform inv = pose.inverse();
  bs.compound = std::make_unique<btCompoundShape>(true, int(bs.colliders.size()));
  bs.childOwner.clear();
  for (ColliderSlot* cs : bs.colliders) {
    if (!cs->built) BuildShape(*cs);
    if (cs->trigger) {
      // A trigger gets an object of its own and stays out of the compound, so it adds neither
      // contacts nor inertia to the body.
      PlaceStandalone(*cs);
      continue;
    }
    // Takes out any batch entry or object the collider had, or it would be in the world twice.
    DropObject(*cs);
    cs->relToBody = inv * PoseOf(cs->c->transform());
    cs->version = cs->c->transform().version();
    for (auto& p : cs->parts) {
      bs.compound->addChildShape(cs->relToBody * p.local, p.shape.get());
      // One entry per part, so childOwner stays parallel to the compound's child indices: a
      // collider of two parts is listed twice.
      bs.childOwner.push_back(cs);
    }
  }
  bs.kinematic = rb.isKinematic;
  bs.mass = rb.mass;
  // Bullet treats mass 0 as immovable, so a dynamic body keeps at least a tiny mass.
  btScalar m = bs.kinematic ? 0.f : std::max(rb.mass, 1e-7f);
  btVector3 inertia(0, 0, 0);
  if (!bs.kinematic) {
    int n = bs.compound->getNumChildShapes();
    if (n == 1) {
      bs.compound->getChildShape(0)->calculateLocalInertia(m, inertia);
      btVector3 d = bs.compound->getChildTransform(0).getOrigin();
      // Parallel axis theorem for a shape off the body's origin: mass 2 at (0, 3, 0) adds (18, 0,
      // 18).
      inertia += m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                               d.x() * d.x() + d.y() * d.y());
    } else if (n > 1) {
      bs.compound->calculateLocalInertia(m, inertia);
    } else {
      // With no solid shape, takes the inertia of a unit cube, m / 6 per axis, so the body can
      // still turn.
      inertia = btVector3(m, m, m) / 6.f;
    }
  }
  // A body of one shape at its origin skips the compound: cheaper in every test.
  btCollisionShape* shape = bs.compound.get();
  if (bs.compound->getNumChildShapes() == 1 && Near(bs.compound->getChildTransform(0), btTransform::getIdentity()))
    shape = bs.compound->getChildShape(0);
  btRigidBody::btRigidBodyConstructionInfo ci(m, nullptr, shape, inertia);
  ci.m_friction = kDefaultFriction;
  ci.m_startWorldTransform = pose;
  ci.m_linearSleepingThreshold = 0.1f;
  ci.m_angularSleepingThreshold = 0.1f;
  bs.body = std::make_unique<btRigidBody>(ci);
  bs.body->setUserPointer(&bs.tag);
  if (bs.kinematic) {
    bs.body->setCollisionFlags(bs.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bs.stirred = true;
  }
  // Set before addRigidBody, which otherwise gives the body the world's gravity.
  bs.body->setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  world.addRigidBody(bs.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Values that normal settings don't match, so ApplySettings writes them all to the new body.
  bs.drag = bs.angularDrag = -1;
  bs.constraints = -1;
  bs.gravity = !rb.useGravity;  // forces ApplySettings to set it
  ApplySettings(bs);
  if (!bs.kinematic) {
    // Must follow ApplySettings, which sets the factors that zero the frozen axes.
    bs.body->setLinearVelocity(B(rb.velocity) * bs.body->getLinearFactor());
    bs.body->setAngularVelocity(B(rb.angularVelocity) * bs.body->getAngularFactor());
  }
  rb.syncedVelocity_ = rb.velocity;
  rb.syncedAngularVelocity_ = rb.angularVelocity;
  bs.version = t.version();
  bs.parent = t.parent();
  bs.dirty = false;
}

void PhysicsModule::Impl::ApplySettings(BodySlot& bs) {
  Rigidbody& rb = *bs.rb;
  btRigidBody& b = *bs.body;
  // A change of world gravity matters only to bodies that use it.
  if (rb.useGravity != bs.gravity || (rb.useGravity && bs.gravityApplied != gravity)) {
    bs.gravity = rb.useGravity;
    bs.gravityApplied = gravity;
    b.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(rb.useGravity && !bs.kinematic ? B(gravity) : btVector3(0, 0, 0));
    // A sleeping body would not respond to the new gravity until something else woke it.
    b.activate();
  }
  // The step length is compared too, since the converted damping depends on it.
  if (rb.drag != bs.drag || rb.angularDrag != bs.angularDrag || bs.dampingDt != dt) {
    bs.drag = rb.drag, bs.angularDrag = rb.angularDrag, bs.dampingDt = dt;
    b.setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
  }
  if (rb.constraints != bs.constraints || rb.freezeRotation != bs.freeze) {
    bs.constraints = rb.constraints, bs.freeze = rb.freezeRotation;
    namespace C = RigidbodyConstraints;
    int f = rb.constraints | (rb.freezeRotation ? C::FreezeRotation : 0);
    b.setLinearFactor(btVector3(f & C::FreezePositionX ? 0 : 1, f & C::FreezePositionY ? 0 : 1,
                                f & C::FreezePositionZ ? 0 : 1));
    b.setAngularFactor(btVector3(f & C::FreezeRotationX ? 0 : 1, f & C::FreezeRotationY ? 0 : 1,
                                 f & C::FreezeRotationZ ? 0 : 1));
    // Factors scale only later forces and impulses, so motion already present on a newly frozen
    // axis is removed here: with Y frozen, (3, -2, 0) becomes (3, 0, 0).
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
  }
}

// World-space inertia times a world-space angular acceleration.
btVector3 PhysicsModule::Impl::InertiaTimes(const btRigidBody& b, const btVector3& alpha) {
  btMatrix3x3 r = b.getWorldTransform().getBasis();
  btVector3 local = r.transpose() * alpha;
  btVector3 inv = b.getInvInertiaDiagLocal();
  // Bullet stores inverse inertia on the body's own axes, hence the turn into local space and the
  // division. Zero marks an axis that can't be turned and yields 0: inverse (0.5, 0.25, 0) with
  // local (1, 1, 1) gives (2, 4, 0).
  btVector3 tl(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
               inv.z() > 0 ? local.z() / inv.z() : 0);
  return r * tl;
}

}  // namespace eng
