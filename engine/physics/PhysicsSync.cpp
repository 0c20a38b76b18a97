// Change tracking: brings the simulation up to date with what changed in the
// scene since the last sync.
#include "engine/physics/PhysicsImpl.h"

#include "engine/physics/ShapeField.h"

namespace eng {

void PhysicsModule::Impl::Watch(ColliderSlot& cs) {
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

void PhysicsModule::Impl::Unwatch(ColliderSlot& cs, bool park) {
  std::erase(scanned, &cs);
  TransformWatch* tw = cs.watch;
  if (!tw) return;
  tw->colliders.erase(&cs);
  if (park) {
    // Kept for the collider's return: the same watch, where it was made.
    ++tw->parked;
    return;
  }
  cs.watch = nullptr;
  if (tw->colliders.empty() && tw->parked == 0) DropWatch(tw);
}

// The last collider on the transform is gone: so is the watch (the transform may be gone already).
void PhysicsModule::Impl::DropWatch(TransformWatch* tw) {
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
void PhysicsModule::Impl::KnownMove(const BodySlot& bs, std::size_t queued) {
  std::size_t keep = queued;
  for (std::size_t i = queued; i < moved.size(); ++i) {
    auto* tw = static_cast<TransformWatch*>(moved[i]);
    if (!SolidsOf(*tw, bs)) {
      tw->slot = std::int32_t(keep);
      moved[keep++] = tw;
      continue;
    }
    tw->slot = -1;
    for (ColliderSlot* cs : tw->colliders) cs->seenVersion = cs->version = cs->t->version();
  }
  moved.resize(keep);
}

void PhysicsModule::Impl::ClearMoved() {
  for (MoveWatch* m : moved)
    if (m) m->slot = -1;
  moved.clear();
}

// Calls f with the six words of a collider's shape fields (zero past the last).
template <class F>
void PhysicsModule::Impl::Fields(const Collider& c, int type, F&& f) {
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

void PhysicsModule::Impl::Signature(const Collider& c, int type, std::uint32_t* sig) {
  Fields(c, type, [&](auto... v) {
    int i = 0;
    ((sig[i++] = v), ...);
  });
}

// Whether a shape field differs from what the last sync saw. The fields are
// compared by their bits, all at once: stricter than by value (0 against -0
// reads as a change), and a false change costs one Refresh, which compares
// values and keeps the shape.
bool PhysicsModule::Impl::Changed(const ColliderSlot& cs) {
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
bool PhysicsModule::Impl::ChainChanged(const ColliderSlot& cs) {
  if (cs.body && &cs.body->rb->gameObject() == &cs.c->gameObject()) return false;
  const Transform* p = cs.t->parent();
  for (const Transform* a : cs.chain) {
    if (p != a) return true;
    p = p->parent();
  }
  return p != nullptr;
}

// Brings one collider up to date: shape, owner, pose. `fieldsSeen`: no
// shape field was assigned since the last sync, so a built box, sphere or
// capsule still has the fields its shape was built from, and only a move
// (of its scale) can change the shape; the collider itself is not read.
void PhysicsModule::Impl::Refresh(ColliderSlot& cs, bool fieldsSeen) {
  if (cs.unparked) {
    // Taken up again: its object goes back where the collider is now,
    // unless its shape changed meanwhile (then it is built afresh).
    cs.unparked = false;
    if (cs.object && cs.trigger == cs.c->isTrigger && SameShape(cs, ScaleOf(cs))) {
      Reinsert(cs);
    } else {
      if (cs.object) TakeOut(cs);
      cs.built = false;
    }
  }
  const Transform& t = *cs.t;
  bool moved = t.version() != cs.version;
  cs.seenVersion = t.version();
  const bool known = fieldsSeen && cs.built && cs.type >= 0 && cs.type <= 2;
  if (!known) {
    cs.seenTrigger = cs.c->isTrigger;
    Signature(*cs.c, cs.type, cs.sig);
  }
  const bool rebuild = known ? moved && ScaleOf(cs) != cs.key.scale
                             : !cs.built || cs.trigger != cs.c->isTrigger || (moved && !SameShape(cs, ScaleOf(cs))) ||
                                   (!moved && !SameShape(cs, cs.key.scale));
  if (rebuild) {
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
bool PhysicsModule::Impl::Look(ColliderSlot& cs, bool fieldsSeen) {
  bool movedSince = cs.t->version() != cs.seenVersion;
  if (!movedSince && (fieldsSeen || !Changed(cs))) return true;
  if (movedSince && ChainChanged(cs)) return false;
  Refresh(cs, fieldsSeen);
  return true;
}

// Brings up to date what changed since the last sync; false as Look.
bool PhysicsModule::Impl::SyncChanges() {
  // With thousands of moving colliders (rounds in flight) this walk waits on
  // memory, not on work: each step of it reads a watch, its list, a slot and
  // a transform that lie all over the heap. Those of the colliders a few
  // places ahead are fetched early, in stages, so that they are in the cache
  // by the time the walk gets there.
  const std::size_t n = moved.size();
  // No shape field assigned since the last sync: a moved collider's fields
  // are not read (mesh lists are not stamped: `scanned` below reads them).
  const bool fieldsSeen = ShapeFieldStamp() == shapeStampSeen;
  auto watchAt = [&](std::size_t i) { return i < n ? static_cast<TransformWatch*>(moved[i]) : nullptr; };
  auto firstAt = [&](std::size_t i) -> ColliderSlot* {
    TransformWatch* tw = watchAt(i);
    return tw && !tw->colliders.empty() ? tw->colliders.front() : nullptr;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (TransformWatch* a = watchAt(i + 16)) __builtin_prefetch(a);
    if (TransformWatch* b = watchAt(i + 12); b && !b->colliders.empty()) __builtin_prefetch(b->colliders.begin());
    if (ColliderSlot* c = firstAt(i + 8)) {
      // The lines of the slot that a moved collider's sync reads.
      static_assert(offsetof(ColliderSlot, key) + sizeof(Vector3) <= 192, "the slot's first three lines");
      for (std::size_t at = 0; at < 192; at += 64) __builtin_prefetch(reinterpret_cast<const char*>(c) + at);
    }
    if (ColliderSlot* d = firstAt(i + 4)) {
      __builtin_prefetch(d->t);
      __builtin_prefetch(reinterpret_cast<const char*>(d->t) + 64);
      __builtin_prefetch(reinterpret_cast<const char*>(d->t) + 128);
      __builtin_prefetch(reinterpret_cast<const char*>(d->t) + 192);
      if (!fieldsSeen) {
        __builtin_prefetch(d->c);
        __builtin_prefetch(reinterpret_cast<const char*>(d->c) + 64);
      }
      if (const btCollisionObject* o = d->object.get())
        // The lines an AABB update reads: the pose, then the shape, handle and flags.
        for (std::size_t at = 0; at < sizeof(btCollisionObject); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(o) + at);
    }
    if (ColliderSlot* e = firstAt(i + 2))
      if (const btCollisionObject* o = e->object.get()) {
        // Fetched two places back: what it points to can be fetched now.
        __builtin_prefetch(o->getCollisionShape());
        __builtin_prefetch(reinterpret_cast<const char*>(o->getCollisionShape()) + 64);
        if (const btBroadphaseProxy* h = o->getBroadphaseHandle()) {
          __builtin_prefetch(h);
          __builtin_prefetch(reinterpret_cast<const char*>(h) + 64);
        }
      }
    auto* tw = static_cast<TransformWatch*>(moved[i]);
    if (!tw) continue;
    for (ColliderSlot* cs : tw->colliders)
      if (!Look(*cs, fieldsSeen)) return false;
  }
  for (ColliderSlot* cs : scanned)
    if (!Look(*cs)) return false;
  if (ShapeFieldStamp() != shapeStampSeen) {
    for (auto& up : colliders)
      if (up && !Look(*up)) return false;
    shapeStampSeen = ShapeFieldStamp();
  }
  return true;
}

void PhysicsModule::Impl::SyncScene() {
  if (!leaving.empty()) LeaveParked();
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
  CloseHoles();
  if (!topologyDirty) {
    // New colliders first: then a move of theirs reads as seen, not as a new chain.
    for (ColliderSlot* cs : fresh) {
      ResolveOwner(*cs);
      Refresh(*cs);
    }
  }
  fresh.clear();
  if (!topologyDirty && !SyncChanges()) topologyDirty = true;
  ClearMoved();
  if (topologyDirty) {
    topologyDirty = false;
    shapeStampSeen = ShapeFieldStamp();
    ResolveOwners();
    for (auto& up : colliders)
      if (up) Refresh(*up);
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
      bs.stirred = true;
      // A body of triggers alone has an empty shape, which no query finds
      // anything in: its bounds are the step's to update (it is awake now),
      // not each query's (the flying drone is moved before each of them).
      if (!bs.childOwner.empty()) world.updateSingleAabb(bs.body.get());
    }
  }
  for (auto& b : batches)
    if (b.dirty) RebuildBatch(b);
}

}  // namespace eng
