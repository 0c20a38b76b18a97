#include "engine/physics/PhysicsModule.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace eng {
namespace detail {

struct BodySlot;
struct ColliderSlot;

// What a Bullet object's user pointer leads to: the body it moves with and,
// for an object of its own, the collider it stands for.
struct Owner {
  BodySlot* body = nullptr;
  ColliderSlot* coll = nullptr;
  const std::vector<ColliderSlot*>* children = nullptr;  // compound child index -> collider
};

namespace {

constexpr float kMaxRayLength = 1e5f;
constexpr float kContactOffset = 0.01f;  // solid colliders closer than this touch
constexpr float kDefaultFriction = 0.6f;
constexpr float kBoundsPad = 1e-4f;  // bounds that rays are tested against are this much wider

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 G(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion G(const btQuaternion& q) { return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(B(glm::normalize(q)), B(p)); }
btTransform PoseOf(const Transform& t) { return Pose(t.position(), t.rotation()); }

// Same pose up to float noise (a tenth of a millimetre, a few thousandths of a degree).
bool Near(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-6f;
}

// Bullet damps by (1 - d)^dt per step; a drag of k per second slows by
// 1 / (1 + k dt) per step.
btScalar BulletDamping(float drag, float dt) {
  if (drag <= 0.f || dt <= 0.f) return 0;
  return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

std::unique_ptr<btBoxShape> MakeBox(Vector3 half) {
  half = glm::max(glm::abs(half), Vector3(1e-4f));
  auto box = std::make_unique<btBoxShape>(B(half));
  // The margin lies inside the box; keep it small for thin boxes.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace

struct Part {
  std::unique_ptr<btCollisionShape> shape;
  btTransform local;  // in the collider's unscaled frame
  // Exact geometry for ray tests: Bullet's convex ray cast stops up to a
  // millimetre short, too coarse for a four-centimetre pick ray.
  enum Kind { Box, Sphere, Capsule, Other } kind = Other;
  Vector3 half{0};  // box half extents
  float radius = 0, halfCylinder = 0;
  int axis = 1;
};

// What a collider's shape was built from.
struct ShapeKey {
  int type = -1;
  Vector3 center{0}, size{0}, scale{0};
  float radius = 0, height = 0;
  int direction = 0;
  std::vector<ColliderBox> boxes;
  std::size_t vertices = 0, triangles = 0;
  bool forBody = false;
};

// The watch on a transform that carries colliders: a move of it or of an
// ancestor puts it on the module's list of moved watches.
struct TransformWatch : MoveWatch {
  std::vector<ColliderSlot*> colliders;  // on this transform
  std::size_t index = 0;                 // in the module's list of watches
};

struct ColliderSlot {
  Collider* c = nullptr;
  const Transform* t = nullptr;  // the collider's own, fixed for its life
  PhysicsModule* module = nullptr;
  int type = -1;  // 0 box, 1 sphere, 2 capsule, 3 mesh
  std::uint64_t id = 0;
  Owner tag;
  BodySlot* body = nullptr;
  // Declared in destruction order: objects before shapes before mesh data.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<Part> parts;
  std::unique_ptr<btCompoundShape> rootShape;  // several parts in an object of its own
  std::unique_ptr<btCollisionObject> object;   // static, or a trigger riding on a body
  btTransform objectLocal = btTransform::getIdentity();
  ShapeKey key;
  bool built = false;
  bool trigger = false;  // as built
  bool mobile = false;   // a static collider moved by script at least once
  bool batched = false;  // part of the static batch instead of an object of its own
  bool awake = false;    // a script-moved object on the list of those to test in the next step
  bool exact = false;    // every part has exact ray geometry (box, sphere, capsule)
  std::uint64_t version = 0;
  std::vector<const Transform*> chain;  // ancestors, nearest first, as last resolved
  btTransform relToBody = btTransform::getIdentity();
  // What the last sync saw: the transform's version and the shape fields' bits.
  std::uint64_t seenVersion = 0;
  std::uint32_t sig[6] = {};
  bool seenTrigger = false;
  TransformWatch* watch = nullptr;  // null while another module watches the transform
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  Transform* t = nullptr;  // the body's own transform, fixed for its life
  PhysicsModule* module = nullptr;
  std::uint64_t id = 0;
  Owner tag;
  std::vector<ColliderSlot*> colliders;
  std::vector<ColliderSlot*> childOwner;  // compound child index -> collider
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  bool dirty = true;
  std::uint64_t version = 0;
  Transform* parent = nullptr;
  float mass = 0, drag = -1, angularDrag = -1, dampingDt = 0;
  bool kinematic = false, gravity = true;
  int constraints = -1;
  bool freeze = false;
  Vector3 gravityApplied{0};
  Vector3 preVelocity{0};
  bool dynamic() const { return body && !kinematic; }
};

}  // namespace detail

using namespace detail;
using detail::BodySlot;
using detail::ColliderSlot;
using detail::Owner;
using detail::Part;

namespace {

// Only pairs where something can move are worth testing: two colliders that
// never move never start or stop touching.
struct PairFilter : btOverlapFilterCallback {
  static bool Mobile(const Owner* o) { return o->body || (o->coll && o->coll->mobile); }
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const Owner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const Owner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    return Mobile(a) || Mobile(b);
  }
};

enum class Kind { Collision, Trigger };

struct PairKey {
  std::uint64_t a, b;  // collider ids, a < b
  Kind kind;
  bool operator<(const PairKey& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    return kind < o.kind;
  }
  bool operator==(const PairKey&) const = default;
};

struct RawContact {
  Vector3 point, normal;  // normal points from b towards a
  float separation;
};

struct PairState {
  ColliderSlot* a = nullptr;
  ColliderSlot* b = nullptr;
  std::vector<RawContact> contacts;
};

struct PairEntry {
  PairKey key;
  PairState st;
};

enum class EventPhase { Enter, Stay, Exit };

bool Live(const Component& c) {
  return !c.IsDestroyed() && c.enabled() && c.started() && c.gameObject().activeInHierarchy() &&
         !c.gameObject().IsDestroyed();
}

const char* HandlerName(Kind k, EventPhase p) {
  static const char* names[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                    {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
  return names[int(k)][int(p)];
}

}  // namespace

struct PhysicsModule::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  // The pairs touching after the last step, sorted by key; and the ones of
  // the step being made, kept to reuse their storage.
  std::vector<PairEntry> pairs, current;
  std::uint64_t nextId = 1;
  bool topologyDirty = false;
  Vector3 gravity{0, -9.81f, 0};
  float dt = 0.02f;
  bool dispatching = false;

  Impl() {
    world.setGravity(B(gravity));
    world.setForceUpdateAllAabbs(false);  // moved objects update their own
    world.getPairCache()->setOverlapFilterCallback(&filter);
    for (int i = 0; i < 2; ++i) {
      batches[i].trigger = i == 1;
      batches[i].tag.children = &batches[i].childOwner;
    }
  }

  ~Impl() {
    for (auto& b : batches) UnbuildBatch(b);
    for (auto& b : bodies) {
      if (b->body) world.removeRigidBody(b->body.get());
      b->rb->slot_ = nullptr;
    }
    for (auto& c : colliders) {
      if (c->object) world.removeCollisionObject(c->object.get());
      c->c->slot_ = nullptr;
    }
    for (auto& w : watches)
      if (w->transform) w->transform->SetMoveWatch(nullptr);
  }

  // --- ownership -----------------------------------------------------------

  BodySlot* FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (auto& comp : t->gameObject().components())
        if (!comp->IsDestroyed())
          if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb->slot_;
    return nullptr;
  }

  // Static colliders that have never moved share one compound object (one
  // for solids, one for triggers): Bullet then walks a handful of objects
  // per step instead of every piece of furniture.
  struct Batch {
    Owner tag;
    bool trigger = false;
    std::vector<ColliderSlot*> members;
    std::vector<ColliderSlot*> childOwner;
    // World bounds of each child (a little wider) for ray queries: low x y z, high x y z.
    struct Bounds {
      float lo[3], hi[3];
    };
    std::vector<Bounds> bounds;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool dirty = false;
  };
  Batch batches[2];

  void UnbuildBatch(Batch& b) {
    if (b.object) world.removeCollisionObject(b.object.get());
    b.object.reset();
    b.shape.reset();
    b.childOwner.clear();
    b.bounds.clear();
    b.dirty = true;
  }

  void RebuildBatch(Batch& b) {
    UnbuildBatch(b);
    b.dirty = false;
    if (b.members.empty()) return;
    b.shape = std::make_unique<btCompoundShape>(true, int(b.members.size()));
    for (ColliderSlot* cs : b.members) {
      btTransform pose = PoseOf(cs->c->transform()) * cs->parts[0].local;
      b.shape->addChildShape(pose, cs->parts[0].shape.get());
      b.childOwner.push_back(cs);
      btVector3 lo, hi;
      cs->parts[0].shape->getAabb(pose, lo, hi);
      b.bounds.push_back({{lo.x() - kBoundsPad, lo.y() - kBoundsPad, lo.z() - kBoundsPad},
                          {hi.x() + kBoundsPad, hi.y() + kBoundsPad, hi.z() + kBoundsPad}});
    }
    b.object = std::make_unique<btCollisionObject>();
    b.object->setCollisionShape(b.shape.get());
    b.object->setFriction(kDefaultFriction);
    b.object->setUserPointer(&b.tag);
    b.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    b.object->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(b.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  void DropObject(ColliderSlot& cs) {
    if (cs.batched) {
      // The batch refers to this collider's shape: out of the world with it at once.
      Batch& b = batches[cs.trigger];
      b.members.erase(std::remove(b.members.begin(), b.members.end(), &cs), b.members.end());
      UnbuildBatch(b);
      cs.batched = false;
    }
    if (cs.object) {
      world.removeCollisionObject(cs.object.get());
      cs.object.reset();
    }
    if (cs.awake) {
      std::erase(awake, &cs);
      cs.awake = false;
    }
  }

  void ResolveOwners() {
    for (auto& up : colliders) {
      ColliderSlot& cs = *up;
      cs.chain.clear();
      for (const Transform* a = cs.c->transform().parent(); a; a = a->parent()) cs.chain.push_back(a);
      BodySlot* want = FindBody(*cs.c);
      if (want == cs.body) continue;
      DropObject(cs);
      if (cs.body) {
        auto& v = cs.body->colliders;
        v.erase(std::remove(v.begin(), v.end(), &cs), v.end());
        cs.body->dirty = true;
      }
      cs.body = want;
      cs.tag.body = want;
      cs.built = false;  // a mesh is built differently on a body
      if (want) {
        want->colliders.push_back(&cs);
        want->dirty = true;
      }
    }
  }

  // --- shapes --------------------------------------------------------------

  static Vector3 ScaleOf(const Collider& c) { return glm::abs(c.transform().lossyScale()); }

  static bool SameShape(const ColliderSlot& cs, Vector3 scale) {
    const ShapeKey& k = cs.key;
    if (k.scale != scale || k.forBody != (cs.body != nullptr)) return false;
    switch (cs.type) {
      case 0: {
        auto* b = static_cast<const BoxCollider*>(cs.c);
        return k.center == b->center.get() && k.size == b->size.get();
      }
      case 1: {
        auto* s = static_cast<const SphereCollider*>(cs.c);
        return k.center == s->center.get() && k.radius == s->radius.get();
      }
      case 2: {
        auto* p = static_cast<const CapsuleCollider*>(cs.c);
        return k.center == p->center.get() && k.radius == p->radius.get() && k.height == p->height.get() &&
               k.direction == p->direction.get();
      }
      case 3: {
        auto* m = static_cast<const MeshCollider*>(cs.c);
        return k.boxes == m->boxes && k.vertices == m->vertices.size() && k.triangles == m->triangles.size();
      }
    }
    return true;
  }

  void BuildShape(ColliderSlot& cs) {
    DropObject(cs);
    cs.rootShape.reset();
    cs.parts.clear();
    cs.mesh.reset();
    cs.meshVertices.clear();
    cs.meshIndices.clear();
    Vector3 scale = ScaleOf(*cs.c);
    ShapeKey k;
    k.scale = scale;
    k.forBody = cs.body != nullptr;
    auto add = [&](std::unique_ptr<btCollisionShape> s, Vector3 offset, Quaternion rot = Identity()) -> Part& {
      s->setUserPointer(&cs);
      Part part;
      part.shape = std::move(s);
      part.local = Pose(offset, rot);
      cs.parts.push_back(std::move(part));
      return cs.parts.back();
    };
    auto addBox = [&](Vector3 half, Vector3 offset, Quaternion rot = Identity()) {
      auto box = MakeBox(half);
      Vector3 h = G(box->getHalfExtentsWithMargin());
      Part& p = add(std::move(box), offset, rot);
      p.kind = Part::Box;
      p.half = h;
    };
    if (auto* b = dynamic_cast<const BoxCollider*>(cs.c)) {
      k.type = 0, k.center = b->center.get(), k.size = b->size.get();
      addBox(b->size.get() * scale * 0.5f, b->center.get() * scale);
    } else if (auto* s = dynamic_cast<const SphereCollider*>(cs.c)) {
      k.type = 1, k.center = s->center.get(), k.radius = s->radius.get();
      float r = std::max(1e-4f, std::fabs(s->radius.get()) * MaxAbs(scale));
      Part& part = add(std::make_unique<btSphereShape>(r), s->center.get() * scale);
      part.kind = Part::Sphere;
      part.radius = r;
    } else if (auto* p = dynamic_cast<const CapsuleCollider*>(cs.c)) {
      k.type = 2, k.center = p->center.get(), k.radius = p->radius.get(), k.height = p->height.get(),
      k.direction = p->direction.get();
      int axis = std::clamp(p->direction.get(), 0, 2);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
      float r = std::max(1e-4f, std::fabs(p->radius.get()) * across);
      float cyl = std::max(0.f, std::fabs(p->height.get()) * scale[axis] - 2.f * r);
      std::unique_ptr<btCollisionShape> shape;
      if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cyl);
      else shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      Part& part = add(std::move(shape), p->center.get() * scale);
      part.kind = Part::Capsule;
      part.radius = r;
      part.halfCylinder = cyl * 0.5f;
      part.axis = axis;
    } else if (auto* m = dynamic_cast<const MeshCollider*>(cs.c)) {
      k.type = 3, k.boxes = m->boxes, k.vertices = m->vertices.size(), k.triangles = m->triangles.size();
      for (auto& box : m->boxes) addBox(box.size * scale * 0.5f, box.center * scale, Euler(box.rotation));
      // Triangles with an index outside the vertex list are left out.
      const int nv = int(m->vertices.size());
      for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
        int a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
        cs.meshIndices.insert(cs.meshIndices.end(), {a, b, c});
      }
      if (!cs.meshIndices.empty()) {
        for (auto& v : m->vertices) {
          Vector3 s = v * scale;
          cs.meshVertices.insert(cs.meshVertices.end(), {s.x, s.y, s.z});
        }
        if (cs.body) {
          auto hull = std::make_unique<btConvexHullShape>();
          for (int idx : cs.meshIndices)
            hull->addPoint(btVector3(cs.meshVertices[idx * 3], cs.meshVertices[idx * 3 + 1], cs.meshVertices[idx * 3 + 2]),
                           false);
          hull->recalcLocalAabb();
          hull->setMargin(0.f);
          add(std::move(hull), Vector3(0));
        } else {
          cs.mesh = std::make_unique<btTriangleIndexVertexArray>(
              int(cs.meshIndices.size() / 3), cs.meshIndices.data(), int(3 * sizeof(int)), nv,
              cs.meshVertices.data(), int(3 * sizeof(btScalar)));
          add(std::make_unique<btBvhTriangleMeshShape>(cs.mesh.get(), true), Vector3(0));
        }
      }
    }
    cs.key = std::move(k);
    cs.trigger = cs.c->isTrigger;
    cs.built = true;
    cs.exact = std::all_of(cs.parts.begin(), cs.parts.end(), [](const Part& p) { return p.kind != Part::Other; });
  }

  // A collider in an object of its own: static, or a trigger riding on a body.
  void PlaceStandalone(ColliderSlot& cs) {
    DropObject(cs);
    cs.rootShape.reset();
    const Transform& t = cs.c->transform();
    cs.version = t.version();
    if (cs.parts.empty()) return;
    if (!cs.body && !cs.mobile && cs.parts.size() == 1 && cs.parts[0].kind != Part::Other) {
      Batch& b = batches[cs.trigger];
      b.members.push_back(&cs);
      UnbuildBatch(b);
      cs.batched = true;
      return;
    }
    btCollisionShape* shape;
    if (cs.parts.size() == 1) {
      shape = cs.parts[0].shape.get();
      cs.objectLocal = cs.parts[0].local;
    } else {
      cs.rootShape = std::make_unique<btCompoundShape>(true, int(cs.parts.size()));
      for (auto& p : cs.parts) cs.rootShape->addChildShape(p.local, p.shape.get());
      shape = cs.rootShape.get();
      cs.objectLocal = btTransform::getIdentity();
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(shape);
    obj->setWorldTransform(PoseOf(t) * cs.objectLocal);
    obj->setFriction(kDefaultFriction);
    obj->setUserPointer(&cs.tag);
    int flags = cs.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    const bool kinematic = cs.mobile || cs.body;
    obj->setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    obj->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    cs.object = std::move(obj);
    if (kinematic) Wake(cs);
  }

  // A script-moved object is tested against what sleeps (statics, resting
  // bodies) only in the step after it moved: one standing still touches the
  // same things as before, and its pairs keep their contacts meanwhile.
  std::vector<ColliderSlot*> awake;
  void Wake(ColliderSlot& cs) {
    cs.object->setActivationState(ACTIVE_TAG);
    if (cs.awake) return;
    cs.awake = true;
    awake.push_back(&cs);
  }
  void SleepMoved() {
    for (ColliderSlot* cs : awake) {
      cs->object->setActivationState(ISLAND_SLEEPING);
      cs->awake = false;
    }
    awake.clear();
  }

  // --- bodies --------------------------------------------------------------

  void DetachBody(BodySlot& bs) {
    if (bs.body) world.removeRigidBody(bs.body.get());
    bs.body.reset();
    bs.dirty = true;
  }

  void RebuildBody(BodySlot& bs) {
    Rigidbody& rb = *bs.rb;
    DetachBody(bs);
    const Transform& t = rb.transform();
    btTransform pose = PoseOf(t);
    btTransform inv = pose.inverse();
    bs.compound = std::make_unique<btCompoundShape>(true, int(bs.colliders.size()));
    bs.childOwner.clear();
    for (ColliderSlot* cs : bs.colliders) {
      if (!cs->built) BuildShape(*cs);
      if (cs->trigger) {
        PlaceStandalone(*cs);
        continue;
      }
      DropObject(*cs);
      cs->relToBody = inv * PoseOf(cs->c->transform());
      cs->version = cs->c->transform().version();
      for (auto& p : cs->parts) {
        bs.compound->addChildShape(cs->relToBody * p.local, p.shape.get());
        bs.childOwner.push_back(cs);
      }
    }
    bs.kinematic = rb.isKinematic;
    bs.mass = rb.mass;
    btScalar m = bs.kinematic ? 0.f : std::max(rb.mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!bs.kinematic) {
      int n = bs.compound->getNumChildShapes();
      if (n == 1) {
        bs.compound->getChildShape(0)->calculateLocalInertia(m, inertia);
        btVector3 d = bs.compound->getChildTransform(0).getOrigin();
        inertia += m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                 d.x() * d.x() + d.y() * d.y());
      } else if (n > 1) {
        bs.compound->calculateLocalInertia(m, inertia);
      } else {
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
      bs.body->setActivationState(DISABLE_DEACTIVATION);
    }
    bs.body->setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(bs.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    bs.drag = bs.angularDrag = -1;
    bs.constraints = -1;
    bs.gravity = !rb.useGravity;  // forces ApplySettings to set it
    ApplySettings(bs);
    if (!bs.kinematic) {
      bs.body->setLinearVelocity(B(rb.velocity) * bs.body->getLinearFactor());
      bs.body->setAngularVelocity(B(rb.angularVelocity) * bs.body->getAngularFactor());
    }
    rb.syncedVelocity_ = rb.velocity;
    rb.syncedAngularVelocity_ = rb.angularVelocity;
    bs.version = t.version();
    bs.parent = t.parent();
    bs.dirty = false;
  }

  void ApplySettings(BodySlot& bs) {
    Rigidbody& rb = *bs.rb;
    btRigidBody& b = *bs.body;
    if (rb.useGravity != bs.gravity || (rb.useGravity && bs.gravityApplied != gravity)) {
      bs.gravity = rb.useGravity;
      bs.gravityApplied = gravity;
      b.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
      b.setGravity(rb.useGravity && !bs.kinematic ? B(gravity) : btVector3(0, 0, 0));
      b.activate();
    }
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
      b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
      b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    }
  }

  // World-space inertia times a world-space angular acceleration.
  static btVector3 InertiaTimes(const btRigidBody& b, const btVector3& alpha) {
    btMatrix3x3 r = b.getWorldTransform().getBasis();
    btVector3 local = r.transpose() * alpha;
    btVector3 inv = b.getInvInertiaDiagLocal();
    btVector3 tl(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                 inv.z() > 0 ? local.z() / inv.z() : 0);
    return r * tl;
  }

  // --- the scene into the simulation ----------------------------------------

  // What changed since the last sync is told, not searched for: a moved
  // transform puts its watch on `moved` (see MoveWatch), and an assignment to
  // any shape field bumps ShapeFieldStamp(). Only mesh colliders, whose
  // vertex, triangle and box lists are plain vectors, and colliders on a
  // transform another module watches are looked at on every sync.
  std::vector<MoveWatch*> moved;
  std::vector<std::unique_ptr<TransformWatch>> watches;
  std::vector<ColliderSlot*> scanned;
  std::uint64_t shapeStampSeen = 0;

  void Watch(ColliderSlot& cs) {
    auto* t = const_cast<Transform*>(cs.t);
    MoveWatch* mw = t->moveWatch();
    if (!mw) {
      auto tw = std::make_unique<TransformWatch>();
      tw->transform = t;
      tw->moved = &moved;
      tw->index = watches.size();
      t->SetMoveWatch(tw.get());
      mw = tw.get();
      watches.push_back(std::move(tw));
    }
    if (mw->moved == &moved) {
      cs.watch = static_cast<TransformWatch*>(mw);
      cs.watch->colliders.push_back(&cs);
    }
    if (!cs.watch || cs.type == 3) scanned.push_back(&cs);
  }

  void Unwatch(ColliderSlot& cs) {
    std::erase(scanned, &cs);
    TransformWatch* tw = cs.watch;
    if (!tw) return;
    cs.watch = nullptr;
    std::erase(tw->colliders, &cs);
    if (!tw->colliders.empty()) return;
    // The last collider on the transform: the watch goes (the transform may be gone already).
    if (tw->transform) tw->transform->SetMoveWatch(nullptr);
    if (tw->slot >= 0) moved[std::size_t(tw->slot)] = nullptr;
    std::size_t i = tw->index;
    std::swap(watches[i], watches.back());
    watches[i]->index = i;
    watches.pop_back();
  }

  // Physics itself just moved a body's transform, and the watches from
  // `queued` on went on the list for that move alone. Where every collider
  // on such a watch is a solid of that body, the move changes nothing the
  // simulation does not know: they are brought up to date here, off the list.
  // Triggers riding on the body, and colliders of another body below it,
  // stay on the list to follow at the next sync.
  void KnownMove(const BodySlot& bs, std::size_t queued) {
    std::size_t keep = queued;
    for (std::size_t i = queued; i < moved.size(); ++i) {
      auto* tw = static_cast<TransformWatch*>(moved[i]);
      const bool known = std::all_of(tw->colliders.begin(), tw->colliders.end(),
                                     [&](const ColliderSlot* cs) { return cs->body == &bs && !cs->trigger; });
      if (!known) {
        tw->slot = std::int32_t(keep);
        moved[keep++] = tw;
        continue;
      }
      tw->slot = -1;
      for (ColliderSlot* cs : tw->colliders) cs->seenVersion = cs->version = cs->t->version();
    }
    moved.resize(keep);
  }

  void ClearMoved() {
    for (MoveWatch* m : moved)
      if (m) m->slot = -1;
    moved.clear();
  }

  static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
  static std::uint32_t Bits(int i) { return std::uint32_t(i); }

  // Calls f with the six words of a collider's shape fields (zero past the last).
  template <class F>
  static void Fields(const Collider& c, int type, F&& f) {
    switch (type) {
      case 0: {
        auto& b = static_cast<const BoxCollider&>(c);
        const Vector3 center = b.center, size = b.size;
        f(Bits(center.x), Bits(center.y), Bits(center.z), Bits(size.x), Bits(size.y), Bits(size.z));
        break;
      }
      case 1: {
        auto& s = static_cast<const SphereCollider&>(c);
        const Vector3 center = s.center;
        f(Bits(center.x), Bits(center.y), Bits(center.z), Bits(s.radius.get()), 0u, 0u);
        break;
      }
      case 2: {
        auto& p = static_cast<const CapsuleCollider&>(c);
        const Vector3 center = p.center;
        f(Bits(center.x), Bits(center.y), Bits(center.z), Bits(p.radius.get()), Bits(p.height.get()),
          Bits(p.direction.get()));
        break;
      }
      default: f(0u, 0u, 0u, 0u, 0u, 0u);
    }
  }

  static void Signature(const Collider& c, int type, std::uint32_t* sig) {
    Fields(c, type, [&](auto... v) {
      int i = 0;
      ((sig[i++] = v), ...);
    });
  }

  // Whether a shape field differs from what the last sync saw. The fields are
  // compared by their bits, all at once: stricter than by value (0 against -0
  // reads as a change), and a false change costs one Refresh, which compares
  // values and keeps the shape.
  static bool Changed(const ColliderSlot& cs) {
    if (cs.seenTrigger != cs.c->isTrigger) return true;
    if (cs.type == 3) return !SameShape(cs, cs.key.scale);
    bool changed = false;
    Fields(*cs.c, cs.type, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t e,
                               std::uint32_t f) {
      const std::uint32_t* s = cs.sig;
      changed = ((a ^ s[0]) | (b ^ s[1]) | (c ^ s[2]) | (d ^ s[3]) | (e ^ s[4]) | (f ^ s[5])) != 0;
    });
    return changed;
  }

  // Whether the chain of ancestors changed, so the collider may now belong to
  // another body. A collider on its body's own object always belongs to it.
  static bool ChainChanged(const ColliderSlot& cs) {
    if (cs.body && &cs.body->rb->gameObject() == &cs.c->gameObject()) return false;
    const Transform* p = cs.t->parent();
    for (const Transform* a : cs.chain) {
      if (p != a) return true;
      p = p->parent();
    }
    return p != nullptr;
  }

  // Brings one collider up to date: shape, owner, pose.
  void Refresh(ColliderSlot& cs) {
    const Transform& t = *cs.t;
    bool moved = t.version() != cs.version;
    cs.seenVersion = t.version();
    cs.seenTrigger = cs.c->isTrigger;
    Signature(*cs.c, cs.type, cs.sig);
    if (!cs.built || cs.trigger != cs.c->isTrigger || (moved && !SameShape(cs, ScaleOf(*cs.c))) ||
        (!moved && !SameShape(cs, cs.key.scale))) {
      if (cs.body) {
        // The compound refers to the old shapes: take the body out before they go.
        DetachBody(*cs.body);
        BuildShape(cs);
      } else {
        BuildShape(cs);
        PlaceStandalone(cs);
      }
      return;
    }
    if (!moved) return;
    cs.version = t.version();
    if (cs.body && !cs.trigger) {
      if (!cs.body->dirty && cs.body->body && &cs.body->rb->gameObject() != &cs.c->gameObject()) {
        btTransform rel = PoseOf(cs.body->rb->transform()).inverse() * PoseOf(t);
        if (!Near(rel, cs.relToBody)) cs.body->dirty = true;
      }
      return;
    }
    if (!cs.object && !cs.batched) return;
    if (!cs.body && !cs.mobile) {
      // First move by script: from now on it is tested against static colliders too.
      cs.mobile = cs.c->moved_ = true;
      PlaceStandalone(cs);
      return;
    }
    cs.object->setWorldTransform(PoseOf(t) * cs.objectLocal);
    world.updateSingleAabb(cs.object.get());
    Wake(cs);
  }

  // The cheap look at one collider: moved, or a field changed? False when its
  // chain of ancestors changed, which needs every owner resolved again.
  bool Look(ColliderSlot& cs) {
    bool movedSince = cs.t->version() != cs.seenVersion;
    if (!movedSince && !Changed(cs)) return true;
    if (movedSince && ChainChanged(cs)) return false;
    Refresh(cs);
    return true;
  }

  // Brings up to date what changed since the last sync; false as Look.
  bool SyncChanges() {
    for (std::size_t i = 0; i < moved.size(); ++i) {
      auto* tw = static_cast<TransformWatch*>(moved[i]);
      if (!tw) continue;
      for (ColliderSlot* cs : tw->colliders)
        if (!Look(*cs)) return false;
    }
    for (ColliderSlot* cs : scanned)
      if (!Look(*cs)) return false;
    if (ShapeFieldStamp() != shapeStampSeen) {
      for (auto& up : colliders)
        if (!Look(*up)) return false;
      shapeStampSeen = ShapeFieldStamp();
    }
    return true;
  }

  void SyncScene() {
    for (auto& up : bodies) {
      BodySlot& bs = *up;
      Transform* p = bs.t->parent();
      if (p != bs.parent) {
        // Re-parented (picked up, let go): it starts from rest where it is now.
        bs.parent = p;
        bs.rb->velocity = bs.rb->angularVelocity = Vector3(0);
        topologyDirty = true;
      }
      if (bs.rb->isKinematic != bs.kinematic || bs.rb->mass != bs.mass) bs.dirty = true;
    }
    if (!topologyDirty && !SyncChanges()) topologyDirty = true;
    ClearMoved();
    if (topologyDirty) {
      topologyDirty = false;
      shapeStampSeen = ShapeFieldStamp();
      ResolveOwners();
      for (auto& up : colliders) Refresh(*up);
    }
    for (auto& up : bodies) {
      BodySlot& bs = *up;
      if (bs.dirty) {
        RebuildBody(bs);
        continue;
      }
      const Transform& t = *bs.t;
      if (t.version() != bs.version) {
        bs.version = t.version();
        btTransform pose = PoseOf(t);
        bs.body->setWorldTransform(pose);
        if (!bs.kinematic) bs.body->setInterpolationWorldTransform(pose);
        bs.body->activate(true);
        world.updateSingleAabb(bs.body.get());
      }
    }
    for (auto& b : batches)
      if (b.dirty) RebuildBatch(b);
  }

  void ApplyBodies() {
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

  void WriteBack() {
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

  // --- events --------------------------------------------------------------

  ColliderSlot* Resolve(const btCollisionObject* o, int childIndex) const {
    auto* tag = static_cast<const Owner*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->coll) return tag->coll;
    if (!tag->children) return nullptr;
    auto& owners = *tag->children;
    if (childIndex >= 0 && childIndex < int(owners.size())) return owners[childIndex];
    return owners.empty() ? nullptr : owners.front();
  }

  // The touching pairs after a step, sorted by key, into `cur`.
  void CollectPairs(std::vector<PairEntry>& cur) {
    cur.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int np = m->getNumContacts();
      for (int j = 0; j < np; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ColliderSlot* c0 = Resolve(m->getBody0(), pt.m_index0);
        ColliderSlot* c1 = Resolve(m->getBody1(), pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        Kind kind = c0->trigger || c1->trigger ? Kind::Trigger : Kind::Collision;
        float dist = float(pt.getDistance());
        if (kind == Kind::Trigger ? dist >= 0.f : dist >= kContactOffset) continue;
        if (kind == Kind::Collision && !((c0->body && c0->body->dynamic()) || (c1->body && c1->body->dynamic())))
          continue;
        // Normal on B points from B towards A.
        Vector3 normal = G(pt.m_normalWorldOnB);
        Vector3 point = G((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        if (c0->id > c1->id) std::swap(c0, c1), normal = -normal;
        const PairKey key{c0->id, c1->id, kind};
        // A step has a handful of pairs, and a pair's points come together: the latest first.
        auto it = std::find_if(cur.rbegin(), cur.rend(), [&](const PairEntry& e) { return e.key == key; });
        PairState& st = it != cur.rend() ? it->st : cur.emplace_back(PairEntry{key, PairState{c0, c1, {}}}).st;
        if (kind == Kind::Collision) st.contacts.push_back(RawContact{point, normal, dist});
      }
    }
    std::sort(cur.begin(), cur.end(), [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
  }

  struct Event {
    Kind kind;
    EventPhase phase;
    std::shared_ptr<Collider> a, b;
    std::uint64_t ida, idb;
    std::vector<RawContact> contacts;
    Vector3 va{0}, vb{0};
  };

  static Vector3 VelocityOf(const ColliderSlot& cs) { return cs.body ? cs.body->preVelocity : Vector3(0); }

  void Step(float stepDt) {
    dt = stepDt;
    SyncScene();
    ApplyBodies();
    world.stepSimulation(stepDt, 0, stepDt);
    SleepMoved();
    WriteBack();

    CollectPairs(current);
    std::vector<Event> events;
    auto make = [&](const PairKey& k, ColliderSlot* a, ColliderSlot* b, std::vector<RawContact> contacts,
                    EventPhase ph) {
      events.push_back(Event{k.kind, ph, std::static_pointer_cast<Collider>(a->c->shared_from_this()),
                             std::static_pointer_cast<Collider>(b->c->shared_from_this()), a->id, b->id,
                             std::move(contacts), VelocityOf(*a), VelocityOf(*b)});
    };
    // Both lists are sorted: enter or stay for this step's pairs, then exit
    // for the last step's pairs that are gone, each in key order. A kept
    // pair's contacts are never read again: they go with the event.
    std::size_t j = 0;
    for (PairEntry& e : current) {
      while (j < pairs.size() && pairs[j].key < e.key) ++j;
      const bool kept = j < pairs.size() && pairs[j].key == e.key;
      make(e.key, e.st.a, e.st.b, std::move(e.st.contacts), kept ? EventPhase::Stay : EventPhase::Enter);
    }
    std::size_t i = 0;
    for (const PairEntry& o : pairs) {
      while (i < current.size() && current[i].key < o.key) ++i;
      if (i == current.size() || !(current[i].key == o.key)) make(o.key, o.st.a, o.st.b, {}, EventPhase::Exit);
    }
    std::swap(pairs, current);

    dispatching = true;
    for (auto& e : events) Deliver(e);
    dispatching = false;
  }

  static bool StillIn(const Collider& c, std::uint64_t id) { return c.slot_ && c.slot_->id == id; }

  // The collider's object, and its body's object when that is another one;
  // held so that a handler removing either at once cannot pull them away.
  static std::vector<std::shared_ptr<GameObject>> Receivers(const Collider& c) {
    std::vector<std::shared_ptr<GameObject>> out{
        std::static_pointer_cast<GameObject>(c.gameObject().shared_from_this())};
    if (c.slot_ && c.slot_->body) {
      GameObject& bodyObject = c.slot_->body->rb->gameObject();
      if (&bodyObject != out[0].get())
        out.push_back(std::static_pointer_cast<GameObject>(bodyObject.shared_from_this()));
    }
    return out;
  }

  static Collision MakeCollision(const Collider& self, const Collider& other, const std::vector<RawContact>& contacts,
                                 float sign, Vector3 selfVel, Vector3 otherVel) {
    Collision col;
    col.collider = const_cast<Collider*>(&other);
    col.gameObject = &other.gameObject();
    col.rigidbody = other.attachedRigidbody();
    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
    for (auto& rc : contacts)
      col.contacts.push_back(ContactPoint{rc.point, rc.normal * sign, rc.separation, const_cast<Collider*>(&self),
                                          const_cast<Collider*>(&other)});
    if (!col.contacts.empty()) col.normal = col.contacts.front().normal;
    col.relativeVelocity = otherVel - selfVel;
    return col;
  }

  void Deliver(const Event& e) {
    // Either side may have left the world in an earlier handler of this step.
    for (int side = 0; side < 2; ++side) {
      if (!StillIn(*e.a, e.ida) || !StillIn(*e.b, e.idb)) return;
      Collider& self = side == 0 ? *e.a : *e.b;
      Collider& other = side == 0 ? *e.b : *e.a;
      std::optional<Collision> col;
      if (e.kind == Kind::Collision)
        col = MakeCollision(self, other, e.contacts, side == 0 ? 1.f : -1.f, side == 0 ? e.va : e.vb,
                            side == 0 ? e.vb : e.va);
      for (auto& go : Receivers(self)) {
        if (go->IsDestroyed()) continue;
        auto comps = go->components();  // handlers may add or remove components
        for (auto& comp : comps) {
          // A handler may have taken either collider out of the world: the event is over.
          if (!StillIn(*e.a, e.ida) || !StillIn(*e.b, e.idb)) return;
          if (!Live(*comp)) continue;
          try {
            switch (e.kind == Kind::Trigger ? 3 + int(e.phase) : int(e.phase)) {
              case 0: comp->OnCollisionEnter(*col); break;
              case 1: comp->OnCollisionStay(*col); break;
              case 2: comp->OnCollisionExit(*col); break;
              case 3: comp->OnTriggerEnter(other); break;
              case 4: comp->OnTriggerStay(other); break;
              case 5: comp->OnTriggerExit(other); break;
            }
          } catch (const std::exception& ex) {
            const TypeInfo* ti = comp->typeInfo();
            Engine::current().ReportError(std::string(HandlerName(e.kind, e.phase)) + " of " +
                                          (ti ? ti->name : std::string("component")) + " on '" + go->name() +
                                          "' failed: " + ex.what());
          }
        }
      }
    }
  }

  void ForgetPairs(const ColliderSlot& cs) {
    std::erase_if(pairs, [&](const PairEntry& e) { return e.st.a == &cs || e.st.b == &cs; });
  }

  // --- queries -------------------------------------------------------------

  bool Accepts(const ColliderSlot& cs, int layerMask, bool hitTriggers) const {
    int layer = std::clamp(cs.c->gameObject().layer(), 0, 31);
    if (!(layerMask & (1 << layer))) return false;
    return hitTriggers || !cs.trigger;
  }

  static RaycastHit MakeHit(const ColliderSlot& cs, Vector3 point, Vector3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = SafeNormalize(normal);
    h.distance = distance;
    h.collider = cs.c;
    h.rigidbody = cs.body ? cs.body->rb : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &cs.c->transform();
    h.gameObject = &h.transform->gameObject();
    return h;
  }

  // Whether a world point lies inside a collider (rays starting there ignore it).
  bool Contains(const ColliderSlot& cs, Vector3 p) {
    btSphereShape dot(1e-4f);
    btCollisionObject probe;
    probe.setCollisionShape(&dot);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), B(p)));
    struct Cb : btCollisionWorld::ContactResultCallback {
      const Impl* impl;
      const ColliderSlot* want;
      bool inside = false;
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                               const btCollisionObjectWrapper* w1, int, int i1) override {
        const btCollisionObject* o1 = w1->getCollisionObject();
        bool probeFirst = o1->getUserPointer() != nullptr;
        const ColliderSlot* hit = probeFirst ? impl->Resolve(o1, i1) : impl->Resolve(w0->getCollisionObject(), i0);
        if (hit == want && cp.getDistance() < 0) inside = true;
        return 0;
      }
    } cb;
    cb.impl = this;
    cb.want = &cs;
    btCollisionObject* target = cs.object        ? cs.object.get()
                                : cs.batched   ? batches[cs.trigger].object.get()
                                : cs.body      ? cs.body->body.get()
                                               : nullptr;
    if (!target) return false;
    world.contactPairTest(&probe, target, cb);
    return cb.inside;
  }

  // Exact ray tests in a part's own frame (unit direction). None when the ray
  // starts inside, misses, or enters beyond maxT.
  static bool RayBox(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, Vector3& n) {
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (o[i] < -h[i] || o[i] > h[i]) return false;
        continue;
      }
      float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
      float s = -1;
      if (t1 > t2) std::swap(t1, t2), s = 1;
      if (t1 > tmin) tmin = t1, axis = i, sign = s;
      tmax = std::min(tmax, t2);
    }
    if (axis < 0 || tmin > tmax || tmin < 0 || tmin > maxT) return false;
    t = tmin;
    n = Vector3(0);
    n[axis] = sign;
    return true;
  }

  static bool RaySphere(Vector3 o, Vector3 d, float r, float maxT, float& t, Vector3& n) {
    float b = glm::dot(o, d), c = glm::dot(o, o) - r * r;
    if (c <= 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    float tt = -b - std::sqrt(disc);
    if (tt < 0 || tt > maxT) return false;
    t = tt;
    n = (o + d * tt) / r;
    return true;
  }

  static bool RayCapsule(Vector3 o, Vector3 d, float r, float halfLen, int axis, float maxT, float& t, Vector3& n) {
    Vector3 q(0);
    q[axis] = std::clamp(o[axis], -halfLen, halfLen);
    if (glm::length(o - q) <= r) return false;
    bool got = false;
    Vector3 op = o, dp = d;
    op[axis] = dp[axis] = 0;
    float A = glm::dot(dp, dp), B = glm::dot(op, dp), C = glm::dot(op, op) - r * r;
    if (A > 1e-12f) {
      float disc = B * B - A * C;
      if (disc >= 0) {
        float tt = (-B - std::sqrt(disc)) / A;
        if (tt >= 0 && tt <= maxT && std::fabs(o[axis] + d[axis] * tt) <= halfLen)
          got = true, t = tt, n = (op + dp * tt) / r;
      }
    }
    for (float end : {-halfLen, halfLen}) {
      Vector3 c(0);
      c[axis] = end;
      float tt;
      Vector3 nn;
      if (RaySphere(o - c, d, r, got ? t : maxT, tt, nn) && (!got || tt < t)) got = true, t = tt, n = nn;
    }
    return got;
  }

  // 1: the collider is made of exact shapes and `hit` says whether the ray
  // enters it (t, normal in world space); 0: it is not, ask Bullet.
  int ExactRay(const ColliderSlot& cs, Vector3 origin, Vector3 dir, float maxT, bool& hit, float& t,
               Vector3& normal) const {
    for (auto& p : cs.parts)
      if (p.kind == Part::Other) return 0;
    hit = false;
    btTransform pose = PoseOf(cs.c->transform());
    for (auto& p : cs.parts) {
      btTransform w = pose * p.local;
      Vector3 o = G(w.invXform(B(origin)));
      Vector3 d = G(w.getBasis().transpose() * B(dir));
      float tt;
      Vector3 n;
      bool got = false;
      float limit = hit ? t : maxT;
      switch (p.kind) {
        case Part::Box: got = RayBox(o, d, p.half, limit, tt, n); break;
        case Part::Sphere: got = RaySphere(o, d, p.radius, limit, tt, n); break;
        case Part::Capsule: got = RayCapsule(o, d, p.radius, p.halfCylinder, p.axis, limit, tt, n); break;
        case Part::Other: break;
      }
      if (got && (!hit || tt < t)) hit = true, t = tt, normal = G(w.getBasis() * B(n));
    }
    return 1;
  }

  struct RawHit {
    ColliderSlot* cs;
    float fraction;
    Vector3 normal;
  };

  // The cached ray data of a broadphase walk, as Bullet's own ray test sets it.
  static void SetRay(btBroadphaseRayCallback& r, const btVector3& from, const btVector3& to) {
    btVector3 d = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      r.m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
      r.m_signs[i] = r.m_rayDirectionInverse[i] < 0;
    }
    r.m_lambda_max = d.dot(to - from);
  }

  template <class Cb>
  void RayObject(btCollisionObject& obj, const btBroadphaseRayCallback& ray, const btTransform& from,
                 const btTransform& to, Cb& cb) {
    auto* tag = static_cast<const Owner*>(obj.getUserPointer());
    if (tag && tag->coll) {
      if (tag->coll->exact) return cb.Exact(*tag->coll);
    } else if (tag && tag->body && tag->children) {
      const auto& owners = *tag->children;
      if (std::all_of(owners.begin(), owners.end(), [](const ColliderSlot* cs) { return cs->exact; })) {
        // Children of one collider lie next to each other.
        for (std::size_t i = 0; i < owners.size(); ++i)
          if (i == 0 || owners[i] != owners[i - 1]) cb.Exact(*owners[i]);
        return;
      }
    } else if (tag && tag->children) {
      // A static batch: every member is one exact part that never moves. A
      // straight pass of the ray against each member's bounds (a few dozen
      // boxes side by side) leaves the few worth the exact test.
      for (Batch& batch : batches) {
        if (tag != &batch.tag) continue;
        const btVector3 a = from.getOrigin(), inv = ray.m_rayDirectionInverse;
        const float ax = a.x(), ay = a.y(), az = a.z(), ix = inv.x(), iy = inv.y(), iz = inv.z();
        const float far = ray.m_lambda_max + kBoundsPad;
        // The box around the ray first: a short ray (the pick ray) is clear of
        // nearly every member after a compare or two.
        const btVector3 b = to.getOrigin();
        const float sl[3] = {std::min(ax, float(b.x())), std::min(ay, float(b.y())), std::min(az, float(b.z()))};
        const float sh[3] = {std::max(ax, float(b.x())), std::max(ay, float(b.y())), std::max(az, float(b.z()))};
        const std::size_t n = batch.childOwner.size();
        for (std::size_t i = 0; i < n; ++i) {
          const Batch::Bounds& bb = batch.bounds[i];
          if (bb.lo[0] > sh[0] || bb.hi[0] < sl[0] || bb.lo[1] > sh[1] || bb.hi[1] < sl[1] || bb.lo[2] > sh[2] ||
              bb.hi[2] < sl[2])
            continue;
          float x0 = (bb.lo[0] - ax) * ix, x1 = (bb.hi[0] - ax) * ix;
          float y0 = (bb.lo[1] - ay) * iy, y1 = (bb.hi[1] - ay) * iy;
          float z0 = (bb.lo[2] - az) * iz, z1 = (bb.hi[2] - az) * iz;
          float enter = std::max(std::max(-kBoundsPad, std::min(x0, x1)), std::max(std::min(y0, y1), std::min(z0, z1)));
          float leave = std::min(std::min(far, std::max(x0, x1)), std::min(std::max(y0, y1), std::max(z0, z1)));
          if (enter <= leave) cb.Exact(*batch.childOwner[i]);
        }
        return;
      }
    }
    btCollisionWorld::rayTestSingle(from, to, &obj, obj.getCollisionShape(), obj.getWorldTransform(), cb);
  }

  std::vector<RawHit> RayHits(Vector3 origin, Vector3 dir, float length, int layerMask, bool hitTriggers, bool all) {
    // What Bullet finds for shapes without exact geometry (meshes, hulls).
    struct Cb : btCollisionWorld::RayResultCallback {
      Impl* impl;
      int mask;
      bool triggers, all;
      float length;
      Vector3 origin, dir;
      std::vector<RawHit> hits;
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* cs = impl->Resolve(r.m_collisionObject, index);
        if (!cs || !impl->Accepts(*cs, mask, triggers)) return m_closestHitFraction;
        bool exactHit;
        float t;
        Vector3 normal;
        btScalar fraction = r.m_hitFraction;
        if (impl->ExactRay(*cs, origin, dir, length, exactHit, t, normal)) {
          if (!exactHit) return m_closestHitFraction;
          fraction = t / length;
        } else {
          if (r.m_hitFraction * length < 1e-4f && impl->Contains(*cs, origin)) return m_closestHitFraction;
          normal = G(normalInWorld ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        }
        Add(cs, float(fraction), normal);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
      }
      void Add(ColliderSlot* cs, float fraction, Vector3 normal) {
        hits.push_back(RawHit{cs, fraction, normal});
        if (!all && fraction < m_closestHitFraction) m_closestHitFraction = fraction;
      }
      // Exact geometry answers without Bullet's convex cast.
      void Exact(ColliderSlot& cs) {
        if (!impl->Accepts(cs, mask, triggers)) return;
        bool hit;
        float t;
        Vector3 normal;
        impl->ExactRay(cs, origin, dir, length, hit, t, normal);
        if (hit) Add(&cs, t / length, normal);
      }
    } cb;
    cb.impl = this, cb.mask = layerMask, cb.triggers = hitTriggers, cb.all = all, cb.length = length,
    cb.origin = origin, cb.dir = dir;
    // The broadphase finds the objects whose bounds the ray crosses; colliders
    // made of boxes, spheres and capsules are then answered exactly at once,
    // static batches through a pass over their members' bounds, and only the
    // rest goes through Bullet's ray test of one object.
    struct Walk : btBroadphaseRayCallback {
      Impl* impl;
      Cb* cb;
      btTransform from, to;
      bool process(const btBroadphaseProxy* proxy) override {
        if (cb->m_closestHitFraction == btScalar(0)) return false;
        if (!cb->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        impl->RayObject(*static_cast<btCollisionObject*>(proxy->m_clientObject), *this, from, to, *cb);
        return true;
      }
    } walk;
    const btVector3 from = B(origin), to = B(origin + dir * length);
    SetRay(walk, from, to);
    walk.impl = this, walk.cb = &cb;
    walk.from = btTransform(btQuaternion::getIdentity(), from);
    walk.to = btTransform(btQuaternion::getIdentity(), to);
    broadphase.rayTest(from, to, walk);
    auto& hits = cb.hits;
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    // One hit per collider, and none on a collider the ray starts in. A ray
    // meets a handful of colliders: a scan of what is kept beats a hash set
    // (and its allocations) on every query.
    if (!all) {
      if (hits.size() > 1) hits.erase(hits.begin() + 1, hits.end());
      return std::move(hits);
    }
    std::vector<RawHit> out;
    out.reserve(hits.size());
    for (auto& h : hits)
      if (std::none_of(out.begin(), out.end(), [&](const RawHit& o) { return o.cs == h.cs; })) out.push_back(h);
    return out;
  }
};

// --- the module ---------------------------------------------------------------

PhysicsModule::PhysicsModule() : impl_(std::make_unique<Impl>()) {}
PhysicsModule::~PhysicsModule() = default;

void PhysicsModule::OnFixedStep(float dt) {
  if (dt > 0.f) impl_->Step(dt);
}

Vector3 PhysicsModule::gravity() const { return impl_->gravity; }

void PhysicsModule::SetGravity(Vector3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(B(g));
  for (auto& b : impl_->bodies)
    if (b->body) impl_->ApplySettings(*b);
}

void PhysicsModule::SyncTransforms() { impl_->SyncScene(); }

static bool HitTriggers(const PhysicsModule& m, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? m.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

static bool NormalizeRay(Vector3& direction, float& maxDistance) {
  float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance >= 0.f) || std::isnan(maxDistance)) return false;
  direction /= len;
  maxDistance = std::min(maxDistance, kMaxRayLength);
  return true;
}

bool PhysicsModule::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                            QueryTriggerInteraction q) {
  if (!NormalizeRay(direction, maxDistance)) return false;
  impl_->SyncScene();
  auto hits = impl_->RayHits(origin, direction, maxDistance, layerMask, HitTriggers(*this, q), false);
  if (hits.empty()) return false;
  if (hit) {
    float d = hits[0].fraction * maxDistance;
    *hit = Impl::MakeHit(*hits[0].cs, origin + direction * d, hits[0].normal, d);
  }
  return true;
}

std::vector<RaycastHit> PhysicsModule::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  if (!NormalizeRay(direction, maxDistance)) return out;
  impl_->SyncScene();
  for (auto& h : impl_->RayHits(origin, direction, maxDistance, layerMask, HitTriggers(*this, q), true)) {
    float d = h.fraction * maxDistance;
    out.push_back(Impl::MakeHit(*h.cs, origin + direction * d, h.normal, d));
  }
  return out;
}

bool PhysicsModule::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                               int layerMask, QueryTriggerInteraction q) {
  if (!NormalizeRay(direction, maxDistance) || !(radius > 0.f)) return false;
  impl_->SyncScene();
  struct Cb : btCollisionWorld::ConvexResultCallback {
    Impl* impl;
    int mask;
    bool triggers;
    ColliderSlot* best = nullptr;
    btVector3 point, normal;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* cs = impl->Resolve(r.m_hitCollisionObject, index);
      if (!cs || !impl->Accepts(*cs, mask, triggers)) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        best = cs;
        point = r.m_hitPointLocal;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      }
      return m_closestHitFraction;
    }
  } cb;
  cb.impl = impl_.get(), cb.mask = layerMask, cb.triggers = HitTriggers(*this, q);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), B(origin));
  btTransform to(btQuaternion::getIdentity(), B(origin + direction * maxDistance));
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.best) return false;
  if (hit) *hit = Impl::MakeHit(*cb.best, G(cb.point), G(cb.normal), float(cb.m_closestHitFraction) * maxDistance);
  return true;
}

std::vector<Collider*> PhysicsModule::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                     QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  if (!(radius >= 0.f)) return out;
  impl_->SyncScene();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), B(center)));
  struct Cb : btCollisionWorld::ContactResultCallback {
    Impl* impl;
    int mask;
    bool triggers;
    std::vector<ColliderSlot*> found;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0) return 0;
      bool probeFirst = w0->getCollisionObject()->getUserPointer() == nullptr;
      ColliderSlot* cs = probeFirst ? impl->Resolve(w1->getCollisionObject(), i1)
                                    : impl->Resolve(w0->getCollisionObject(), i0);
      if (cs && impl->Accepts(*cs, mask, triggers) && std::find(found.begin(), found.end(), cs) == found.end())
        found.push_back(cs);
      return 0;
    }
  } cb;
  cb.impl = impl_.get(), cb.mask = layerMask, cb.triggers = HitTriggers(*this, q);
  impl_->world.contactTest(&probe, cb);
  for (auto* cs : cb.found) out.push_back(cs->c);
  return out;
}

// --- registration --------------------------------------------------------------

void PhysicsModule::Add(Collider& c) {
  if (c.slot_) return;
  auto cs = std::make_unique<ColliderSlot>();
  cs->c = &c;
  cs->t = &c.transform();
  cs->module = this;
  cs->type = dynamic_cast<BoxCollider*>(&c)        ? 0
             : dynamic_cast<SphereCollider*>(&c)   ? 1
             : dynamic_cast<CapsuleCollider*>(&c)  ? 2
             : dynamic_cast<MeshCollider*>(&c)     ? 3
                                                   : -1;
  cs->id = impl_->nextId++;
  cs->tag.coll = cs.get();
  cs->mobile = c.moved_;
  cs->seenTrigger = c.isTrigger;
  c.slot_ = cs.get();
  impl_->Watch(*cs);
  impl_->colliders.push_back(std::move(cs));
  impl_->topologyDirty = true;
}

void PhysicsModule::Remove(Collider& c) {
  ColliderSlot* cs = c.slot_;
  if (!cs) return;
  impl_->DropObject(*cs);
  if (cs->body) {
    auto& v = cs->body->colliders;
    v.erase(std::remove(v.begin(), v.end(), cs), v.end());
    if (cs->body->body) {
      // Out of the compound at once, so queries made before the next step miss it.
      impl_->RebuildBody(*cs->body);
    }
  }
  impl_->ForgetPairs(*cs);
  c.slot_ = nullptr;
  impl_->Unwatch(*cs);
  auto& all = impl_->colliders;
  all.erase(std::find_if(all.begin(), all.end(), [&](auto& p) { return p.get() == cs; }));
}

void PhysicsModule::Add(Rigidbody& rb) {
  if (rb.slot_) return;
  auto bs = std::make_unique<BodySlot>();
  bs->rb = &rb;
  bs->module = this;
  bs->id = impl_->nextId++;
  bs->tag.body = bs.get();
  bs->tag.children = &bs->childOwner;
  bs->t = &rb.transform();
  bs->parent = bs->t->parent();
  rb.slot_ = bs.get();
  impl_->bodies.push_back(std::move(bs));
  impl_->topologyDirty = true;
}

void PhysicsModule::Remove(Rigidbody& rb) {
  BodySlot* bs = rb.slot_;
  if (!bs) return;
  if (bs->body) impl_->world.removeRigidBody(bs->body.get());
  for (ColliderSlot* cs : bs->colliders) {
    // They become static (or join a body further up) at the next sync.
    impl_->DropObject(*cs);
    cs->body = nullptr;
    cs->tag.body = nullptr;
    cs->built = false;
  }
  rb.slot_ = nullptr;
  impl_->topologyDirty = true;
  auto& all = impl_->bodies;
  all.erase(std::find_if(all.begin(), all.end(), [&](auto& p) { return p.get() == bs; }));
}

void PhysicsModule::Release(Collider& c) {
  if (c.slot_) c.slot_->module->Remove(c);
}

void PhysicsModule::Release(Rigidbody& rb) {
  if (rb.slot_) rb.slot_->module->Remove(rb);
}

int PhysicsModule::bodyCount() const { return int(impl_->bodies.size()); }
int PhysicsModule::colliderCount() const { return int(impl_->colliders.size()); }

PhysicsModule* InstallPhysics(Engine& engine) {
  auto* m = engine.AddModule(std::make_unique<PhysicsModule>());
  for (auto* rb : engine.world().FindObjectsOfType<Rigidbody>()) m->Add(*rb);
  for (auto* c : engine.world().FindObjectsOfType<Collider>()) m->Add(*c);
  return m;
}

}  // namespace eng
