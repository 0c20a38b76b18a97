// Where a collider without a body lives in the world: in the static batch
// or in an object of its own, and the wake list of script-moved objects.
#include "engine/physics/PhysicsImpl.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace eng {

void PhysicsModule::Impl::UnbuildBatch(Batch& b) {
  if (b.object) world.removeCollisionObject(b.object.get());
  b.object.reset();
  b.shape.reset();
  b.childOwner.clear();
  b.bounds.clear();
  b.leaves.clear();
  b.columns.clear();
  b.columnStride = 0;
  b.grid = {};
  b.dirty = true;
}

void PhysicsModule::Impl::RebuildBatch(Batch& b) {
  UnbuildBatch(b);
  b.dirty = false;
  stirAll = true;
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
  // The tree's own leaf volumes, copied side by side (see MembersIn).
  for (int i = 0; i < b.shape->getNumChildShapes(); ++i) {
    const btDbvtNode* node = b.shape->getChildList()[i].m_node;
    const btVector3 &lo = node->volume.Mins(), &hi = node->volume.Maxs();
    b.leaves.push_back({{float(lo.x()), float(lo.y()), float(lo.z())}, {float(hi.x()), float(hi.y()), float(hi.z())}});
  }
  if (b.leaves.size() > kLinearBatch) b.BuildGrid();
  else {
    const std::size_t n = b.leaves.size(), stride = (n + 7) / 8 * 8;
    const float inf = std::numeric_limits<float>::infinity();
    b.columnStride = stride;
    b.columns.assign(6 * stride, 0.f);
    for (std::size_t i = 0; i < stride; ++i)
      for (int k = 0; k < 3; ++k) {
        b.columns[std::size_t(k) * stride + i] = i < n ? b.leaves[i].lo[k] : inf;
        b.columns[std::size_t(k + 3) * stride + i] = i < n ? b.leaves[i].hi[k] : -inf;
      }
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

void PhysicsModule::Impl::Batch::BuildGrid() {
  grid = {};
  float lx = leaves[0].lo[0], hx = leaves[0].hi[0], lz = leaves[0].lo[2], hz = leaves[0].hi[2];
  for (const Bounds& l : leaves) {
    lx = std::min(lx, l.lo[0]), hx = std::max(hx, l.hi[0]);
    lz = std::min(lz, l.lo[2]), hz = std::max(hz, l.hi[2]);
  }
  const float side = std::max(hx - lx, hz - lz);
  if (!(side > 0.f) || !std::isfinite(side)) return;
  Grid g;
  g.x0 = lx, g.z0 = lz, g.inv = float(kGridCells) / side;
  g.nx = std::clamp(int(std::ceil((hx - lx) * g.inv)), 1, kGridCells);
  g.nz = std::clamp(int(std::ceil((hz - lz) * g.inv)), 1, kGridCells);
  // Counted first, then filled in member order: every cell's list is sorted.
  g.start.assign(std::size_t(g.nx * g.nz + 1), 0);
  auto each = [&](auto&& visit) {
    for (std::size_t i = 0; i < leaves.size(); ++i) {
      const Bounds& l = leaves[i];
      for (int x = g.CellX(l.lo[0]), x1 = g.CellX(l.hi[0]); x <= x1; ++x)
        for (int z = g.CellZ(l.lo[2]), z1 = g.CellZ(l.hi[2]); z <= z1; ++z) visit(std::size_t(x * g.nz + z), int(i));
    }
  };
  each([&](std::size_t c, int) { ++g.start[c + 1]; });
  for (std::size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
  g.items.resize(g.start.back());
  std::vector<std::uint32_t> fill(g.start.begin(), g.start.end() - 1);
  each([&](std::size_t c, int i) { g.items[fill[c]++] = i; });
  grid = std::move(g);
}

namespace {
// The tree's own overlap test of two boxes, all six comparisons made.
inline bool BoxesApart(const PhysicsModule::Impl::Batch::Bounds& l, const float* ql, const float* qh) {
  return (qh[0] < l.lo[0]) | (l.hi[0] < ql[0]) | (qh[1] < l.lo[1]) | (l.hi[1] < ql[1]) | (qh[2] < l.lo[2]) |
         (l.hi[2] < ql[2]);
}
}  // namespace

const std::vector<int>& PhysicsModule::Impl::MembersIn(const Batch& b, const btVector3& lo, const btVector3& hi) {
  membersIn.clear();
  const btDbvt* tree = b.shape ? b.shape->getDynamicAabbTree() : nullptr;
  if (!tree || !tree->m_root) {
    for (std::size_t i = 0; i < b.childOwner.size(); ++i) membersIn.push_back(int(i));
    return membersIn;
  }
  // A batch of a few dozen members (a house's furniture) is answered faster
  // by one pass over its children's bounds, side by side in memory, than by
  // a walk of the tree's nodes scattered over the heap; the test is the
  // tree's own, on the same bounds, and the pass meets them in member order.
  if (b.leaves.size() == b.childOwner.size() && b.leaves.size() <= kLinearBatch) {
    const float ql[3] = {float(lo.x()), float(lo.y()), float(lo.z())};
    const float qh[3] = {float(hi.x()), float(hi.y()), float(hi.z())};
    // Without a branch per child: which of the six tests fails first differs
    // from child to child and foils the branch predictor. All six are made,
    // four children at a time, and the few that meet the box picked out of
    // eight at a time (most eights miss it whole).
    const std::size_t n = b.leaves.size(), s = b.columnStride;
    const float* c = b.columns.data();
    apart.resize(s);
    std::uint8_t* a = apart.data();
    for (std::size_t i = 0; i < s; ++i)
      a[i] = (qh[0] < c[i]) | (qh[1] < c[s + i]) | (qh[2] < c[2 * s + i]) | (c[3 * s + i] < ql[0]) |
             (c[4 * s + i] < ql[1]) | (c[5 * s + i] < ql[2]);
    constexpr std::uint64_t kAllApart = 0x0101010101010101ull;
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, a + i, sizeof eight);
      if (eight == kAllApart) continue;
      for (std::size_t j = i, e = std::min(n, i + 8); j < e; ++j)
        if (!a[j]) membersIn.push_back(int(j));
    }
    return membersIn;
  }
  // A big batch: the members listed in the grid cells under the box, put
  // through the tree's own test on the same bounds. A member reaching into
  // the box is listed in a cell under it (cells are worked out alike for
  // both), so nothing the tree walk finds is missed.
  const Batch::Grid& g = b.grid;
  const bool finite = std::isfinite(lo.x()) && std::isfinite(lo.z()) && std::isfinite(hi.x()) && std::isfinite(hi.z()) &&
                      !std::isnan(lo.y()) && !std::isnan(hi.y());
  if (g.nx > 0 && finite && b.leaves.size() == b.childOwner.size()) {
    const int x0 = g.CellX(float(lo.x())), x1 = g.CellX(float(hi.x()));
    const int z0 = g.CellZ(float(lo.z())), z1 = g.CellZ(float(hi.z()));
    if ((x1 - x0 + 1) * (z1 - z0 + 1) <= Batch::kGridCellsPerQuery) {
      const float ql[3] = {float(lo.x()), float(lo.y()), float(lo.z())};
      const float qh[3] = {float(hi.x()), float(hi.y()), float(hi.z())};
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
          const std::size_t c = std::size_t(x * g.nz + z);
          for (std::uint32_t k = g.start[c]; k < g.start[c + 1]; ++k) {
            const int i = g.items[k];
            if (!BoxesApart(b.leaves[std::size_t(i)], ql, qh)) membersIn.push_back(i);
          }
        }
      if (x0 != x1 || z0 != z1) {
        // A member under several of the cells is listed once, in member order.
        std::sort(membersIn.begin(), membersIn.end());
        membersIn.erase(std::unique(membersIn.begin(), membersIn.end()), membersIn.end());
      }
      return membersIn;
    }
  }
  struct Leaf : btDbvt::ICollide {
    std::vector<int>* out;
    void Process(const btDbvtNode* n) override { out->push_back(n->dataAsInt); }
  } leaf;
  leaf.out = &membersIn;
  tree->collideTVNoStackAlloc(tree->m_root, btDbvtVolume::FromMM(lo, hi), treeStack, leaf);
  // In member order, as a pass over every member would meet them.
  std::sort(membersIn.begin(), membersIn.end());
  return membersIn;
}

void PhysicsModule::Impl::DropObject(ColliderSlot& cs) {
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
  if (cs.awake) Unwake(cs);
}

// A collider in an object of its own: static, or a trigger riding on a body.
void PhysicsModule::Impl::PlaceStandalone(ColliderSlot& cs) {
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
  stirAll = true;
  if (kinematic) Wake(cs);
}

void PhysicsModule::Impl::Park(ColliderSlot& cs) {
  btCollisionObject& o = *cs.object;
  if (btBroadphaseProxy* h = o.getBroadphaseHandle(); h && !cs.tag.held) {
    // What taking the object out of the world does to its pairs, in the same
    // order; it keeps its place in the world's list of objects, and its
    // proxy until the next sync.
    pairCache.cleanProxyFromPairs(h, &dispatcher);
    pairCache.removeOverlappingPairsContainingProxy(h, &dispatcher);
    cs.tag.held = true;
    leaving.push_back(&cs);
  }
  if (cs.awake) Unwake(cs);
  // Out of the step's update of awake objects' bounds.
  o.setActivationState(ISLAND_SLEEPING);
  cs.unparked = false;
  std::unique_ptr<ColliderSlot>& at = colliders[cs.index];
  ++holes;
  cs.index = parked.size();
  parked.push_back(std::move(at));
}

// The proxy of a parked object out of the broadphase.
void PhysicsModule::Impl::TakeOut(ColliderSlot& cs) {
  btCollisionObject& o = *cs.object;
  if (btBroadphaseProxy* h = o.getBroadphaseHandle()) {
    broadphase.destroyProxy(h, &dispatcher);
    o.setBroadphaseHandle(nullptr);
  }
  cs.tag.held = false;
}

// At a sync: the proxies of those still parked leave; those shown again
// since keep theirs for Reinsert.
void PhysicsModule::Impl::LeaveParked() {
  for (ColliderSlot* cs : leaving)
    if (cs->tag.held && !cs->unparked) TakeOut(*cs);
  leaving.clear();
}

void PhysicsModule::Impl::Unpark(Collider& c) {
  ColliderSlot* cs = c.parked_;
  c.parked_ = nullptr;
  std::unique_ptr<ColliderSlot> up = TakeParked(*cs);
  // A new life: its overlaps start afresh, and events of the last one find it gone.
  cs->id = nextId++;
  cs->seenTrigger = c.isTrigger;
  cs->unparked = true;
  c.slot_ = cs;
  if (TransformWatch* kept = std::exchange(cs->watch, nullptr)) --kept->parked;  // Watch finds it on the transform
  Watch(*cs);
  fresh.push_back(cs);
  cs->index = colliders.size();
  colliders.push_back(std::move(up));
}

void PhysicsModule::Impl::FreeParked(ColliderSlot& cs) {
  cs.c->parked_ = nullptr;
  if (cs.tag.held) std::erase(leaving, &cs);
  if (TransformWatch* tw = std::exchange(cs.watch, nullptr))
    if (--tw->parked == 0 && tw->colliders.empty()) DropWatch(tw);
  world.removeCollisionObject(cs.object.get());  // and its proxy, if it still has one
  TakeParked(cs);  // and the slot goes with it
}

// Out of the parked list, the last one moved into its place.
std::unique_ptr<ColliderSlot> PhysicsModule::Impl::TakeParked(const ColliderSlot& cs) {
  const std::size_t i = cs.index;
  std::unique_ptr<ColliderSlot> up = std::move(parked[i]);
  parked[i] = std::move(parked.back());
  parked.pop_back();
  if (i < parked.size()) parked[i]->index = i;
  return up;
}

// A parked object back in the world where its collider is now, as a new
// object of its own would come in (see PlaceStandalone).
void PhysicsModule::Impl::Reinsert(ColliderSlot& cs) {
  const Transform& t = *cs.t;
  cs.version = t.version();
  cs.partPosesVersion = 0;
  btCollisionObject& o = *cs.object;
  const btTransform pose = PoseOf(t) * cs.objectLocal;
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(btTransform::getIdentity());
  o.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  o.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  o.setIslandTag(-1);
  o.setCompanionId(-1);
  o.setDeactivationTime(0);
  o.setHitFraction(1);
  o.setActivationState(ISLAND_SLEEPING);
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(pose, lo, hi);
  if (btBroadphaseProxy* h = o.getBroadphaseHandle()) {
    // Kept since it was parked, with no pairs. Moved away from where it was,
    // it is met with everything it now overlaps, as a new proxy is, and
    // takes a new proxy's number (which orders the two of a pair).
    // Otherwise (back where it was) a new one comes in.
    cs.tag.held = false;
    auto* p = static_cast<btDbvtProxy*>(h);
    if (!Intersect(p->leaf->volume, btDbvtVolume::FromMM(lo, hi))) {
      p->m_uniqueId = ++broadphase.m_gid;
      broadphase.setAabb(h, lo, hi, &dispatcher);
      stirAll = true;
      Wake(cs);
      return;
    }
    TakeOut(cs);
  }
  o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                               btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                               &dispatcher));
  stirAll = true;
  Wake(cs);
}

void PhysicsModule::Impl::Wake(ColliderSlot& cs) {
  if (cs.awake) {
    awakeFor[cs.awakeAt] = nextStep;
    return;
  }
  cs.object->setActivationState(ACTIVE_TAG);
  cs.awake = true;
  cs.awakeAt = std::uint32_t(awake.size());
  awake.push_back(&cs);
  awakeFor.push_back(nextStep);
}

void PhysicsModule::Impl::Unwake(ColliderSlot& cs) {
  const std::size_t i = cs.awakeAt;
  awake[i] = awake.back();
  awakeFor[i] = awakeFor.back();
  awake[i]->awakeAt = std::uint32_t(i);
  awake.pop_back();
  awakeFor.pop_back();
  cs.awake = false;
}

// Just before a step: those woken for an earlier step and not moved since
// sleep again. One moved for every step stays awake from step to step.
void PhysicsModule::Impl::SleepStill() {
  for (std::size_t i = 0; i < awake.size();) {
    if (awakeFor[i] == nextStep) {
      ++i;
      continue;
    }
    ColliderSlot& cs = *awake[i];
    cs.object->setActivationState(ISLAND_SLEEPING);
    Unwake(cs);
  }
}

}  // namespace eng
