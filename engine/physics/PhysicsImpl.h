#pragma once
// The inside of the physics module, shared by its own files and no one else
// (it includes Bullet). Which file does what:
//
//   PhysicsModule.cpp       the module's face: registration, ownership (which
//                           body a collider belongs to), gravity
//   PhysicsShapes.cpp       Bullet shapes built from collider fields
//   PhysicsBatch.cpp        static batching and colliders in objects of their own
//   PhysicsBodies.cpp       rigid bodies (re)built from their colliders and settings
//   PhysicsSync.cpp         change tracking: the scene into the simulation
//   PhysicsWriteBack.cpp    scripted forces in, simulated poses back out
//   PhysicsEvents.cpp       the step, touching pairs and their events
//   PhysicsRayGeometry.cpp  exact ray and sphere-sweep tests against boxes, spheres and capsules
//   PhysicsQueries.cpp      ray casts, sphere casts and overlaps
//   PairCache.cpp           Bullet's pair cache, finding a proxy's pairs through its partners
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/PhysicsModule.h"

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
  // A parked collider's proxy, kept in the broadphase until the next sync
  // (see Impl::Park): it pairs with nothing meanwhile.
  bool held = false;
};

inline constexpr float kMaxRayLength = 1e5f;
inline constexpr float kContactOffset = 0.01f;  // solid colliders closer than this touch
inline constexpr float kDefaultFriction = 0.6f;
inline constexpr float kBoundsPad = 1e-4f;  // bounds that rays are tested against are this much wider

inline btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 G(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion G(const btQuaternion& q) {
  return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform Pose(Vector3 p, Quaternion q) { return btTransform(B(glm::normalize(q)), B(p)); }
inline btTransform PoseOf(const Transform& t) { return Pose(t.position(), t.rotation()); }

// Same pose up to float noise (a tenth of a millimetre, a few thousandths of a degree).
inline bool Near(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
         std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-6f;
}

struct Part {
  // Boxes, spheres and capsules of the same size share one (see Impl::Shared).
  std::shared_ptr<btCollisionShape> shape;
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
  Vector3 scale{0};  // first: the sync of a moved collider reads it
  bool forBody = false;
  int type = -1;
  Vector3 center{0}, size{0};
  float radius = 0, height = 0;
  int direction = 0;
  std::vector<ColliderBox> boxes;
  std::size_t vertices = 0, triangles = 0;
};

// The colliders on one transform. Nearly always one: that one is kept in
// the watch itself, so the walk over moved watches reads no list for it.
class SlotList {
 public:
  ColliderSlot* const* begin() const { return more_.empty() ? &one_ : more_.data(); }
  ColliderSlot* const* end() const { return more_.empty() ? &one_ + (one_ != nullptr) : more_.data() + more_.size(); }
  bool empty() const { return !one_ && more_.empty(); }
  ColliderSlot* front() const { return *begin(); }
  void push_back(ColliderSlot* cs) {
    if (!one_ && more_.empty()) {
      one_ = cs;
      return;
    }
    if (more_.empty()) more_.push_back(std::exchange(one_, nullptr));
    more_.push_back(cs);
  }
  void erase(ColliderSlot* cs) {
    if (more_.empty()) {
      if (one_ == cs) one_ = nullptr;
      return;
    }
    std::erase(more_, cs);
    if (more_.size() == 1) one_ = more_.front(), more_.clear();
  }

 private:
  ColliderSlot* one_ = nullptr;      // the only one, while `more_` is empty
  std::vector<ColliderSlot*> more_;  // all of them, when there are several
};

// The watch on a transform that carries colliders: a move of it or of an
// ancestor puts it on the module's list of moved watches.
struct TransformWatch : MoveWatch {
  SlotList colliders;      // on this transform, in the order they came
  std::size_t index = 0;   // in the module's list of watches
  int parked = 0;          // parked colliders of this transform: the watch waits for them
};

// What the sync of a moved collider reads comes first, up to the shape
// key's scale: three cache lines of the slot, not all eight.
struct ColliderSlot {
  Collider* c = nullptr;
  const Transform* t = nullptr;  // the collider's own, fixed for its life
  // What the last sync saw of the transform.
  std::uint64_t seenVersion = 0;
  std::uint64_t version = 0;
  bool seenTrigger = false;
  bool built = false;
  bool trigger = false;  // as built
  bool mobile = false;   // a static collider moved by script at least once
  bool batched = false;  // part of the static batch instead of an object of its own
  bool awake = false;    // a script-moved object on the list of those to test in the next step
  bool exact = false;    // every part has exact ray geometry (box, sphere, capsule)
  bool unparked = false;  // taken up again from the parked ones: its object goes back in at the next sync
  int type = -1;  // 0 box, 1 sphere, 2 capsule, 3 mesh
  std::uint32_t awakeAt = 0;  // in the list of awake ones, while awake
  BodySlot* body = nullptr;
  std::unique_ptr<btCollisionObject> object;  // static, or a trigger riding on a body
  btTransform objectLocal = btTransform::getIdentity();
  std::vector<const Transform*> chain;  // ancestors, nearest first, as last resolved
  ShapeKey key;
  // The bits of the shape fields the last sync saw.
  std::uint32_t sig[6] = {};
  TransformWatch* watch = nullptr;  // null while another module watches the transform
  PhysicsModule* module = nullptr;
  std::uint64_t id = 0;
  std::size_t index = 0;  // in the module's list of colliders
  Owner tag;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<Part> parts;
  // Each part's world pose as the exact ray and sweep tests use it, worked
  // out again only when the transform (or an ancestor) moved since: most
  // colliders a query meets stand still (see PartPoses).
  mutable std::vector<btTransform> partPoses;
  mutable std::uint64_t partPosesVersion = 0;  // 0: not worked out for these parts
  std::unique_ptr<btCompoundShape> rootShape;  // several parts in an object of its own
  btTransform relToBody = btTransform::getIdentity();
  // Objects before shapes before mesh data.
  ~ColliderSlot() {
    object.reset();
    rootShape.reset();
    parts.clear();
    mesh.reset();
  }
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
  bool stirred = true;  // kinematic: moved or new since the last step (see StillKinematic)
  int constraints = -1;
  bool freeze = false;
  Vector3 gravityApplied{0};
  Vector3 preVelocity{0};
  bool dynamic() const { return body && !kinematic; }
};

// Only pairs where something can move are worth testing: two colliders that
// never move never start or stop touching.
struct PairFilter : btOverlapFilterCallback {
  static bool Mobile(const Owner* o) { return o->body || (o->coll && o->coll->mobile); }
  // A body whose colliders are all triggers (each riding in an object of its
  // own) has an empty shape: it touches nothing.
  static bool Hollow(const Owner* o) { return o->body && !o->coll && o->children && o->children->empty(); }
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<const Owner*>(o0->getUserPointer());
    auto* b = static_cast<const Owner*>(o1->getUserPointer());
    if (!a || !b) return true;
    if (a->held || b->held) return false;
    if (a->body && a->body == b->body) return false;
    // Such a body's pair makes no contacts; unless both sides join islands
    // (two dynamic bodies), it does nothing at all: the flying drone's body
    // against the house's static batches, every step.
    if ((Hollow(a) || Hollow(b)) && !(o0->mergesSimulationIslands() && o1->mergesSimulationIslands())) return false;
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

}  // namespace detail

using namespace detail;

struct PhysicsModule::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Before the broadphase and the world, which clean their pairs in it as they go.
  PairCache pairCache;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  // In the order they were added; a removed one leaves a hole (so that a
  // removal costs no search and no shift), closed at a later sync: walks
  // of the list skip them.
  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::size_t holes = 0;
  void CloseHoles();
  // Added since the last sync: only they need an owner and a first build.
  std::vector<ColliderSlot*> fresh;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  // The pairs touching after the last step, sorted by key; and the ones of
  // the step being made, kept to reuse their storage.
  std::vector<PairEntry> pairs, current;
  std::uint64_t nextId = 1;
  bool topologyDirty = false;
  Vector3 gravity{0, -9.81f, 0};
  float dt = 0.02f;
  bool dispatching = false;

  // --- ownership (PhysicsModule.cpp) ------------------------------------------
  Impl();
  ~Impl();
  BodySlot* FindBody(const Collider& c) const;
  void ResolveOwner(ColliderSlot& cs);
  void ResolveOwners();

  // --- static batching, objects of their own (PhysicsBatch.cpp) ---------------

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
    // Each child's own bounds, as the compound's tree holds them (unpadded).
    std::vector<Bounds> leaves;
    // The same bounds a row each (low x, y, z, high x, y, z), every row
    // `columnStride` long (a multiple of 8, the tail always apart from a
    // box): a pass over a small batch compares four children at once.
    std::vector<float> columns;
    std::size_t columnStride = 0;
    // A Spatial Partition of a big batch over the ground plane: square cells
    // in x and z, each listing in member order the children whose bounds
    // reach into it, so that a small box (a probe, a camera's rays) reads a
    // cell or two instead of walking the tree. Empty for small batches.
    struct Grid {
      float x0 = 0, z0 = 0, inv = 0;  // the corner, and cells per unit
      int nx = 0, nz = 0;
      std::vector<std::uint32_t> start;  // cell c lists items[start[c]] .. items[start[c + 1]]
      std::vector<int> items;
      int CellX(float x) const { return Cell(x - x0, nx); }
      int CellZ(float z) const { return Cell(z - z0, nz); }
      // Rounds down and clamps, so that a larger coordinate never lands in a lower cell.
      int Cell(float d, int n) const {
        const float f = d * inv;
        return f >= float(n) ? n - 1 : f >= 1.f ? int(f) : 0;
      }
    } grid;
    static constexpr int kGridCells = 32;         // cells along the longer side
    static constexpr int kGridCellsPerQuery = 4;  // boxes over more cells than this walk the tree
    void BuildGrid();
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool dirty = false;
  };
  Batch batches[2];
  // The members of a batch whose bounds meet the box lo..hi, in member
  // order, as the compound's own tree of child bounds finds them; valid
  // until the next call.
  const std::vector<int>& MembersIn(const Batch& b, const btVector3& lo, const btVector3& hi);
  btNodeStack treeStack;
  btNodeStack broadStack;  // for walks of the broadphase's own trees, which meet batches on the way
  std::vector<int> membersIn;
  std::vector<std::uint8_t> apart;  // MembersIn's: per child of a small batch, whether it misses the box
  static constexpr std::size_t kLinearBatch = 128;  // batches up to this size are searched by one pass
  void UnbuildBatch(Batch& b);
  void RebuildBatch(Batch& b);
  void DropObject(ColliderSlot& cs);
  void PlaceStandalone(ColliderSlot& cs);
  // A script-moved object is tested against what sleeps (statics, resting
  // bodies) only in the step after it moved: one standing still touches the
  // same things as before, and its pairs keep their contacts meanwhile.
  // Beside the list, the step each wake is for: the look before a step
  // reads the slot only of those that sleep again.
  std::vector<ColliderSlot*> awake;
  std::vector<std::uint64_t> awakeFor;
  std::uint64_t nextStep = 1;
  void Wake(ColliderSlot& cs);
  void Unwake(ColliderSlot& cs);
  void SleepStill();
  // Object Pool on the physics side: a script-moved collider of its own
  // (a pooled round) that is disabled keeps its slot, shape, Bullet object
  // (out of the broadphase from the next sync on) and its transform's watch,
  // and is taken up again when enabled. Its
  // memory stays where it was made, beside its object's, and its place in
  // Bullet's list of objects stays too, instead of a new slot and object
  // coming from wherever the heap has room at every shot.
  std::vector<std::unique_ptr<ColliderSlot>> parked;
  static bool CanPark(const ColliderSlot& cs) {
    return cs.object && !cs.body && !cs.batched && cs.mobile && cs.type >= 0 && cs.type <= 2;
  }
  // A parked object's proxy is taken out of the broadphase at the next
  // sync, not at once: a pooled round is nearly always shown again before
  // then (fired again), and then keeps its proxy, moved to where it is now
  // instead of a new one made (see Reinsert). Its pairs go at once.
  std::vector<ColliderSlot*> leaving;
  void Park(ColliderSlot& cs);
  void TakeOut(ColliderSlot& cs);
  void LeaveParked();
  void Unpark(Collider& c);
  void FreeParked(ColliderSlot& cs);
  std::unique_ptr<ColliderSlot> TakeParked(const ColliderSlot& cs);
  void Reinsert(ColliderSlot& cs);

  // --- shapes (PhysicsShapes.cpp) ---------------------------------------------
  static Vector3 ScaleOf(const Collider& c) { return glm::abs(c.transform().lossyScale()); }
  static Vector3 ScaleOf(const ColliderSlot& cs) { return glm::abs(cs.t->lossyScale()); }
  static bool SameShape(const ColliderSlot& cs, Vector3 scale);
  void BuildShape(ColliderSlot& cs);
  // One Bullet shape for every box, sphere or capsule of the same size (the
  // rounds of a gun): what each step reads of it stays in the cache, where a
  // thousand copies would each be fetched. Known by kind (box 0, sphere 1,
  // capsule 2 + axis) and the bits of its sizes.
  using ShapeId = std::array<std::uint32_t, 4>;
  std::map<ShapeId, std::weak_ptr<btCollisionShape>> shapes;
  std::size_t shapesSwept = 0;  // the table's size at its last sweep of gone shapes
  template <class Make>
  std::shared_ptr<btCollisionShape> Shared(const ShapeId& id, Make&& make);

  // --- bodies (PhysicsBodies.cpp) ---------------------------------------------
  void DetachBody(BodySlot& bs);
  void RebuildBody(BodySlot& bs);
  void ApplySettings(BodySlot& bs);
  static btVector3 InertiaTimes(const btRigidBody& b, const btVector3& alpha);

  // --- change tracking: the scene into the simulation (PhysicsSync.cpp) -------

  // What changed since the last sync is told, not searched for: a moved
  // transform puts its watch on `moved` (see MoveWatch), and an assignment to
  // any shape field bumps ShapeFieldStamp(). Only mesh colliders, whose
  // vertex, triangle and box lists are plain vectors, and colliders on a
  // transform another module watches are looked at on every sync.
  std::vector<MoveWatch*> moved;
  std::vector<std::unique_ptr<TransformWatch>> watches;
  std::vector<ColliderSlot*> scanned;
  std::uint64_t shapeStampSeen = 0;
  void Watch(ColliderSlot& cs);
  // `park`: the collider comes back later, and its watch waits for it even
  // with no collider left on it (see Park).
  void Unwatch(ColliderSlot& cs, bool park = false);
  void DropWatch(TransformWatch* tw);
  void KnownMove(const BodySlot& bs, std::size_t queued);
  // Every collider on the watch is a solid of the body.
  static bool SolidsOf(const TransformWatch& tw, const BodySlot& bs) {
    return std::all_of(tw.colliders.begin(), tw.colliders.end(),
                       [&](const ColliderSlot* cs) { return cs->body == &bs && !cs->trigger; });
  }
  void ClearMoved();
  static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
  static std::uint32_t Bits(int i) { return std::uint32_t(i); }
  template <class F>
  static void Fields(const Collider& c, int type, F&& f);
  static void Signature(const Collider& c, int type, std::uint32_t* sig);
  static bool Changed(const ColliderSlot& cs);
  static bool ChainChanged(const ColliderSlot& cs);
  void Refresh(ColliderSlot& cs, bool fieldsSeen = false);
  bool Look(ColliderSlot& cs, bool fieldsSeen = false);
  bool SyncChanges();
  void SyncScene();

  // --- forces in, poses out (PhysicsWriteBack.cpp) ----------------------------
  void ApplyBodies();
  void PlaceBody(BodySlot& bs, Vector3 p, const Quaternion& q);
  void StillKinematic();
  void WriteBack();
  bool stirAll = false;  // the world's static objects changed: every kinematic body is tested again

  // --- the step, pairs and events (PhysicsEvents.cpp) -------------------------
  ColliderSlot* Resolve(const btCollisionObject* o, int childIndex) const;
  void CollectPairs(std::vector<PairEntry>& cur);
  struct Event {
    Kind kind;
    EventPhase phase;
    std::shared_ptr<Collider> a, b;
    std::uint64_t ida, idb;
    std::vector<RawContact> contacts;
    Vector3 va{0}, vb{0};
  };
  static Vector3 VelocityOf(const ColliderSlot& cs) { return cs.body ? cs.body->preVelocity : Vector3(0); }
  void Step(float stepDt);
  static bool StillIn(const Collider& c, std::uint64_t id) { return c.slot_ && c.slot_->id == id; }
  // The collider's object, and its body's object when that is another one.
  struct ReceiverList {
    std::shared_ptr<GameObject> go[2];
    int count = 0;
    const std::shared_ptr<GameObject>* begin() const { return go; }
    const std::shared_ptr<GameObject>* end() const { return go + count; }
  };
  static ReceiverList Receivers(const Collider& c);
  std::vector<Event> eventBuffer;  // kept from step to step
  static Collision MakeCollision(const Collider& self, const Collider& other, const std::vector<RawContact>& contacts,
                                 float sign, Vector3 selfVel, Vector3 otherVel);
  void Deliver(const Event& e);
  void ForgetPairs(const ColliderSlot& cs);

  // --- exact ray and sweep geometry (PhysicsRayGeometry.cpp) ------------------
  // The world pose of each of the collider's parts, at the transform as it is now.
  static const std::vector<btTransform>& PartPoses(const ColliderSlot& cs);
  static bool RayBox(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, Vector3& n);
  static bool RaySphere(Vector3 o, Vector3 d, float r, float maxT, float& t, Vector3& n);
  static bool RayCapsule(Vector3 o, Vector3 d, float r, float halfLen, int axis, float maxT, float& t, Vector3& n);
  int ExactRay(const ColliderSlot& cs, Vector3 origin, Vector3 dir, float maxT, bool& hit, float& t,
               Vector3& normal) const;
  // A sphere of radius r swept along a unit direction, in a part's frame.
  static bool SweepBox(Vector3 o, Vector3 d, float r, Vector3 h, float maxT, float& t, Vector3& point, Vector3& n);
  static bool SweepSphere(Vector3 o, Vector3 d, float r, float R, float maxT, float& t, Vector3& point, Vector3& n);
  static bool SweepCapsule(Vector3 o, Vector3 d, float r, float R, float halfLen, int axis, float maxT, float& t,
                           Vector3& point, Vector3& n);
  int ExactSweep(const ColliderSlot& cs, Vector3 origin, float r, Vector3 dir, float maxT, bool& hit, float& t,
                 Vector3& point, Vector3& normal) const;

  // --- queries (PhysicsQueries.cpp) -------------------------------------------
  bool Accepts(const ColliderSlot& cs, int layerMask, bool hitTriggers) const;
  static RaycastHit MakeHit(const ColliderSlot& cs, Vector3 point, Vector3 normal, float distance);
  bool Contains(const ColliderSlot& cs, Vector3 p);
  struct RawHit {
    ColliderSlot* cs;
    float fraction;
    Vector3 normal;
  };
  static void SetRay(btBroadphaseRayCallback& r, const btVector3& from, const btVector3& to);
  // One object's answer to a ray; `near`: the batch members found for a box
  // around this ray and others (null: found for this ray alone).
  template <class Cb>
  void RayObject(btCollisionObject& obj, const btBroadphaseRayCallback& ray, const btTransform& from,
                 const btTransform& to, Cb& cb, const std::vector<int>* near = nullptr);
  struct RayCollect;
  std::vector<RawHit> RayHits(Vector3 origin, Vector3 dir, float length, int layerMask, bool hitTriggers, bool all);
  // RayHits for up to kRaysAtOnce rays (origin, unit direction, length), in
  // one walk of the broadphase; out[i] for ray i.
  static constexpr std::size_t kRaysAtOnce = 8;
  void RayHitsEach(const Vector3* origins, const Vector3* dirs, const float* lengths, std::size_t n, int layerMask,
                   bool hitTriggers, bool all, std::vector<RawHit>* out);
  // Hits nearest first, one per collider (all), or the nearest alone.
  static std::vector<RawHit> Settle(std::vector<RawHit> hits, bool all);
};

}  // namespace eng
