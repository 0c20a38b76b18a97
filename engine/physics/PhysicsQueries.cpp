// Ray casts, sphere casts and overlap tests against the world.
#include "engine/physics/PhysicsImpl.h"

#include <new>

namespace eng {

bool PhysicsModule::Impl::Accepts(const ColliderSlot& cs, int layerMask, bool hitTriggers) const {
  int layer = std::clamp(cs.c->gameObject().layer(), 0, 31);
  if (!(layerMask & (1 << layer))) return false;
  return hitTriggers || !cs.trigger;
}

RaycastHit PhysicsModule::Impl::MakeHit(const ColliderSlot& cs, Vector3 point, Vector3 normal, float distance) {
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
bool PhysicsModule::Impl::Contains(const ColliderSlot& cs, Vector3 p) {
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

// The cached ray data of a broadphase walk, as Bullet's own ray test sets it.
void PhysicsModule::Impl::SetRay(btBroadphaseRayCallback& r, const btVector3& from, const btVector3& to) {
  btVector3 d = (to - from).normalized();
  for (int i = 0; i < 3; ++i) {
    r.m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
    r.m_signs[i] = r.m_rayDirectionInverse[i] < 0;
  }
  r.m_lambda_max = d.dot(to - from);
}

template <class Cb>
void PhysicsModule::Impl::RayObject(btCollisionObject& obj, const btBroadphaseRayCallback& ray, const btTransform& from,
               const btTransform& to, Cb& cb, const std::vector<int>* near) {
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
    // A static batch: every member is one exact part that never moves. The
    // compound's tree of child bounds gives the members near the ray, and a
    // pass of the ray against their bounds leaves the few worth the exact test.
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
      const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
      const btVector3 ql = btVector3(sl[0], sl[1], sl[2]) - pad, qh = btVector3(sh[0], sh[1], sh[2]) + pad;
      // Members found for a wider box (several rays at once) pass the test
      // MembersIn makes for this ray alone (on the same bounds as the tree's),
      // then the same tests below.
      const bool sift = near && batch.shape && batch.leaves.size() == batch.childOwner.size();
      for (int i : near ? *near : MembersIn(batch, ql, qh)) {
        if (sift) {
          const Batch::Bounds& l = batch.leaves[std::size_t(i)];
          if (qh.x() < l.lo[0] || l.hi[0] < ql.x() || qh.y() < l.lo[1] || l.hi[1] < ql.y() || qh.z() < l.lo[2] ||
              l.hi[2] < ql.z())
            continue;
        }
        const Batch::Bounds& bb = batch.bounds[std::size_t(i)];
        if (bb.lo[0] > sh[0] || bb.hi[0] < sl[0] || bb.lo[1] > sh[1] || bb.hi[1] < sl[1] || bb.lo[2] > sh[2] ||
            bb.hi[2] < sl[2])
          continue;
        float x0 = (bb.lo[0] - ax) * ix, x1 = (bb.hi[0] - ax) * ix;
        float y0 = (bb.lo[1] - ay) * iy, y1 = (bb.hi[1] - ay) * iy;
        float z0 = (bb.lo[2] - az) * iz, z1 = (bb.hi[2] - az) * iz;
        float enter = std::max(std::max(-kBoundsPad, std::min(x0, x1)), std::max(std::min(y0, y1), std::min(z0, z1)));
        float leave = std::min(std::min(far, std::max(x0, x1)), std::min(std::max(y0, y1), std::max(z0, z1)));
        if (enter <= leave) cb.Exact(*batch.childOwner[std::size_t(i)]);
      }
      return;
    }
  }
  btCollisionWorld::rayTestSingle(from, to, &obj, obj.getCollisionShape(), obj.getWorldTransform(), cb);
}

// The hits of one ray: exact geometry answered at once, and what Bullet
// finds for shapes without exact geometry (meshes, hulls).
struct PhysicsModule::Impl::RayCollect : btCollisionWorld::RayResultCallback {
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
};

std::vector<PhysicsModule::Impl::RawHit> PhysicsModule::Impl::RayHits(Vector3 origin, Vector3 dir, float length, int layerMask, bool hitTriggers, bool all) {
  RayCollect cb;
  cb.impl = this, cb.mask = layerMask, cb.triggers = hitTriggers, cb.all = all, cb.length = length,
  cb.origin = origin, cb.dir = dir;
  // The broadphase finds the objects whose bounds the ray crosses; colliders
  // made of boxes, spheres and capsules are then answered exactly at once,
  // static batches through a pass over their members' bounds, and only the
  // rest goes through Bullet's ray test of one object.
  struct Walk : btBroadphaseRayCallback {
    Impl* impl;
    RayCollect* cb;
    btTransform from, to;
    bool process(const btBroadphaseProxy* proxy) override {
      if (cb->m_closestHitFraction == btScalar(0)) return false;
      if (!cb->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
      impl->RayObject(*static_cast<btCollisionObject*>(proxy->m_clientObject), *this, from, to, *cb);
      return true;
    }
  } walk;
  const btVector3 from = B(origin), to = B(origin + dir * length);
  Impl::SetRay(walk, from, to);
  walk.impl = this, walk.cb = &cb;
  walk.from = btTransform(btMatrix3x3::getIdentity(), from);
  walk.to = btTransform(btMatrix3x3::getIdentity(), to);
  broadphase.rayTest(from, to, walk);
  return Settle(std::move(cb.hits), all);
}

std::vector<PhysicsModule::Impl::RawHit> PhysicsModule::Impl::Settle(std::vector<RawHit> hits, bool all) {
  std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
  // One hit per collider, and none on a collider the ray starts in. A ray
  // meets a handful of colliders: a scan of what is kept beats a hash set
  // (and its allocations) on every query.
  if (!all) {
    if (hits.size() > 1) hits.erase(hits.begin() + 1, hits.end());
    return hits;
  }
  std::vector<RawHit> out;
  out.reserve(hits.size());
  for (auto& h : hits)
    if (std::none_of(out.begin(), out.end(), [&](const RawHit& o) { return o.cs == h.cs; })) out.push_back(h);
  return out;
}

void PhysicsModule::Impl::RayHitsEach(const Vector3* origins, const Vector3* dirs, const float* lengths,
                                      std::size_t n, int layerMask, bool hitTriggers, bool all,
                                      std::vector<RawHit>* out) {
  // Each ray as RayHits makes it, with its own hits; set up in full below
  // (an empty constructor: no clearing of what is written anyway).
  struct Ray : btBroadphaseRayCallback {
    Ray() {}
    bool process(const btBroadphaseProxy*) override { return true; }
    btVector3 at;
    btTransform from, to;
    RayCollect cb;
  };
  // Only the rays asked for are made: each carries Bullet's callback state and a hit list.
  n = std::min(n, kRaysAtOnce);
  if (n == 0) return;
  alignas(Ray) unsigned char store[sizeof(Ray) * kRaysAtOnce];
  Ray* rays = reinterpret_cast<Ray*>(store);
  struct Made {
    Ray* rays;
    std::size_t n = 0;
    ~Made() {
      for (std::size_t i = 0; i < n; ++i) rays[i].~Ray();
    }
  } made{rays};
  btVector3 lo = B(origins[0]), hi = lo;
  btVector3 memberLo = lo, memberHi = lo;
  for (std::size_t i = 0; i < n; ++i) {
    Ray& r = *new (rays + i) Ray();
    made.n = i + 1;
    r.cb.impl = this, r.cb.mask = layerMask, r.cb.triggers = hitTriggers, r.cb.all = all, r.cb.length = lengths[i],
    r.cb.origin = origins[i], r.cb.dir = dirs[i];
    const btVector3 from = B(origins[i]);
    const btVector3 to = B(origins[i] + dirs[i] * lengths[i]);
    SetRay(r, from, to);
    r.at = from;
    r.from = btTransform(btMatrix3x3::getIdentity(), from);
    r.to = btTransform(btMatrix3x3::getIdentity(), to);
    lo.setMin(from), hi.setMax(from);
    lo.setMin(to), hi.setMax(to);
    // The box RayObject asks a batch for, per ray.
    const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
    btVector3 sl = from, sh = from;
    sl.setMin(to), sh.setMax(to);
    memberLo.setMin(sl - pad), memberHi.setMax(sh + pad);
  }
  // One walk of the broadphase for all of them: every object in the box
  // around the rays, then for each ray the test Bullet's own ray walk makes on
  // the same bounds, so each ray meets what it would have met alone, in the
  // same order (both walks take a node's second child first). The box is a
  // little wider than the rays, so that rounding cannot leave out what a
  // ray's test would let in.
  struct Walk : btDbvt::ICollide {
    Impl* impl;
    Ray* rays;
    std::size_t n;
    btVector3 memberLo, memberHi;
    std::vector<int> near;
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      auto& obj = *static_cast<btCollisionObject*>(proxy->m_clientObject);
      auto* tag = static_cast<const Owner*>(obj.getUserPointer());
      const std::vector<int>* members = nullptr;
      for (Batch& b : impl->batches)
        if (tag && tag == &b.tag) {
          near = impl->MembersIn(b, memberLo, memberHi);
          members = &near;
        }
      btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
      for (Ray* r = rays; r != rays + n; ++r) {
        btScalar tmin = 1;
        if (!btRayAabb2(r->at, r->m_rayDirectionInverse, r->m_signs, bounds, tmin, 0, r->m_lambda_max)) continue;
        if (r->cb.m_closestHitFraction == btScalar(0) || !r->cb.needsCollision(proxy)) continue;
        impl->RayObject(obj, *r, r->from, r->to, r->cb, members);
      }
    }
  } walk;
  walk.impl = this, walk.rays = rays, walk.n = n, walk.memberLo = memberLo, walk.memberHi = memberHi;
  const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
  const btDbvtVolume box = btDbvtVolume::FromMM(lo - slack, hi + slack);
  for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, broadStack, walk);
  for (std::size_t i = 0; i < n; ++i) out[i] = Settle(std::move(rays[i].cb.hits), all);
}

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

void PhysicsModule::RaycastAllFrom(Vector3 origin, std::span<const Vector3> directions, float maxDistance,
                                   std::span<std::vector<RaycastHit>> out, int layerMask, QueryTriggerInteraction q) {
  const std::size_t n = std::min(directions.size(), out.size());
  for (auto& o : out) o.clear();
  bool synced = false;
  // A few rays at a time, those that would not be cast alone left out.
  for (std::size_t next = 0; next < n;) {
    Vector3 dirs[Impl::kRaysAtOnce];
    std::size_t of[Impl::kRaysAtOnce];
    std::size_t k = 0;
    float length = maxDistance;
    for (; next < n && k < Impl::kRaysAtOnce; ++next) {
      Vector3 d = directions[next];
      float l = maxDistance;
      if (!NormalizeRay(d, l)) continue;
      dirs[k] = d, of[k++] = next, length = l;
    }
    if (k == 0) break;
    if (!synced) impl_->SyncScene(), synced = true;
    std::vector<Impl::RawHit> hits[Impl::kRaysAtOnce];
    Vector3 origins[Impl::kRaysAtOnce];
    float lengths[Impl::kRaysAtOnce];
    std::fill_n(origins, k, origin);
    std::fill_n(lengths, k, length);
    impl_->RayHitsEach(origins, dirs, lengths, k, layerMask, HitTriggers(*this, q), true, hits);
    for (std::size_t i = 0; i < k; ++i)
      for (auto& h : hits[i]) {
        float d = h.fraction * length;
        out[of[i]].push_back(Impl::MakeHit(*h.cs, origin + dirs[i] * d, h.normal, d));
      }
  }
}

int PhysicsModule::RaycastEach(std::span<const RayQuery> rays, std::span<RaycastHit> hits, int layerMask,
                               QueryTriggerInteraction q) {
  const std::size_t n = std::min(rays.size(), hits.size());
  for (auto& h : hits) h = RaycastHit{};
  bool synced = false;
  int got = 0;
  // A few rays at a time, those that would not be cast alone left out.
  for (std::size_t next = 0; next < n;) {
    Vector3 origins[Impl::kRaysAtOnce], dirs[Impl::kRaysAtOnce];
    float lengths[Impl::kRaysAtOnce];
    std::size_t of[Impl::kRaysAtOnce];
    std::size_t k = 0;
    for (; next < n && k < Impl::kRaysAtOnce; ++next) {
      Vector3 d = rays[next].direction;
      float l = rays[next].maxDistance;
      if (!NormalizeRay(d, l)) continue;
      origins[k] = rays[next].origin, dirs[k] = d, lengths[k] = l, of[k++] = next;
    }
    if (k == 0) break;
    if (!synced) impl_->SyncScene(), synced = true;
    std::vector<Impl::RawHit> found[Impl::kRaysAtOnce];
    impl_->RayHitsEach(origins, dirs, lengths, k, layerMask, HitTriggers(*this, q), false, found);
    for (std::size_t i = 0; i < k; ++i) {
      if (found[i].empty()) continue;
      const float d = found[i][0].fraction * lengths[i];
      hits[of[i]] = Impl::MakeHit(*found[i][0].cs, origins[i] + dirs[i] * d, found[i][0].normal, d);
      ++got;
    }
  }
  return got;
}

bool PhysicsModule::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                               int layerMask, QueryTriggerInteraction q) {
  if (!NormalizeRay(direction, maxDistance) || !(radius > 0.f)) return false;
  impl_->SyncScene();
  // The nearest touch so far, as a fraction of the sweep; Bullet's cast
  // answers the shapes without exact geometry and shares it.
  struct Cb : btCollisionWorld::ConvexResultCallback {
    Impl* impl;
    int mask;
    bool triggers;
    Vector3 origin, dir;
    float radius, length;
    ColliderSlot* best = nullptr;
    Vector3 point{0}, normal{0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* cs = impl->Resolve(r.m_hitCollisionObject, index);
      if (!cs || !impl->Accepts(*cs, mask, triggers)) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction)
        Keep(cs, float(r.m_hitFraction), G(r.m_hitPointLocal),
             G(normalInWorld ? r.m_hitNormalLocal
                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal));
      return m_closestHitFraction;
    }
    void Keep(ColliderSlot* cs, float fraction, Vector3 p, Vector3 n) {
      m_closestHitFraction = fraction, best = cs, point = p, normal = n;
    }
    void Exact(ColliderSlot& cs) {
      if (!impl->Accepts(cs, mask, triggers)) return;
      bool got;
      float t;
      Vector3 p, n;
      impl->ExactSweep(cs, origin, radius, dir, float(m_closestHitFraction) * length, got, t, p, n);
      if (got && t / length < m_closestHitFraction) Keep(&cs, t / length, p, n);
    }
  } cb;
  cb.impl = impl_.get(), cb.mask = layerMask, cb.triggers = HitTriggers(*this, q), cb.origin = origin,
  cb.dir = direction, cb.radius = radius, cb.length = maxDistance;
  // As RayHits: the broadphase finds the objects whose bounds the swept
  // sphere crosses; boxes, spheres and capsules are answered exactly (static
  // batches after a pass over their members' bounds grown by the radius),
  // and only the rest goes through Bullet's cast of one object. The exact
  // answer is also much cheaper: Bullet's cast steps its way in with a
  // closest-point search at every step.
  btSphereShape sphere(radius);
  const btVector3 from = B(origin), to = B(origin + direction * maxDistance);
  struct Walk : btBroadphaseRayCallback {
    Impl* impl;
    Cb* cb;
    const btConvexShape* shape;
    btTransform from, to;
    float radius;
    bool process(const btBroadphaseProxy* proxy) override {
      if (cb->m_closestHitFraction == btScalar(0)) return false;
      if (!cb->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
      auto& obj = *static_cast<btCollisionObject*>(proxy->m_clientObject);
      auto* tag = static_cast<const Owner*>(obj.getUserPointer());
      if (tag && tag->coll && tag->coll->exact) {
        cb->Exact(*tag->coll);
        return true;
      }
      if (tag && tag->children) {
        const auto& owners = *tag->children;
        const bool batch = !tag->body;
        if (batch || std::all_of(owners.begin(), owners.end(), [](const ColliderSlot* cs) { return cs->exact; })) {
          const Impl::Batch* b = nullptr;
          for (const Impl::Batch& each : impl->batches)
            if (tag == &each.tag) b = &each;
          if (b) {
            // The members near the sweep, from the compound's tree of child bounds.
            btVector3 lo = from.getOrigin(), hi = lo;
            lo.setMin(to.getOrigin()), hi.setMax(to.getOrigin());
            const btVector3 grow(radius + kBoundsPad, radius + kBoundsPad, radius + kBoundsPad);
            for (int i : impl->MembersIn(*b, lo - grow, hi + grow))
              if (Crosses(b->bounds[std::size_t(i)])) cb->Exact(*owners[std::size_t(i)]);
            return true;
          }
          for (std::size_t i = 0; i < owners.size(); ++i) {
            if (i > 0 && owners[i] == owners[i - 1]) continue;  // a collider's parts lie next to each other
            if (b && !Crosses(b->bounds[i])) continue;
            cb->Exact(*owners[i]);
          }
          return true;
        }
      }
      btCollisionWorld::objectQuerySingle(shape, from, to, &obj, obj.getCollisionShape(), obj.getWorldTransform(),
                                          *cb, 0);
      return true;
    }
    // Whether the sweep, still as long as the nearest touch so far, comes
    // within the radius of a batch member's bounds.
    bool Crosses(const Impl::Batch::Bounds& bb) const {
      const btVector3 a = from.getOrigin();
      const float reach = float(m_lambda_max * cb->m_closestHitFraction);
      float enter = 0, leave = reach;
      for (int i = 0; i < 3; ++i) {
        const float lo = bb.lo[i] - radius, hi = bb.hi[i] + radius, o = float(a[i]);
        const float inv = float(m_rayDirectionInverse[i]);
        if (inv >= float(BT_LARGE_FLOAT)) {
          if (o < lo || o > hi) return false;
          continue;
        }
        float t0 = (lo - o) * inv, t1 = (hi - o) * inv;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0), leave = std::min(leave, t1);
        if (enter > leave) return false;
      }
      return true;
    }
  } walk;
  Impl::SetRay(walk, from, to);
  walk.impl = impl_.get(), walk.cb = &cb, walk.shape = &sphere, walk.radius = radius;
  walk.from = btTransform(btMatrix3x3::getIdentity(), from);
  walk.to = btTransform(btMatrix3x3::getIdentity(), to);
  const btVector3 grow(radius, radius, radius);
  impl_->broadphase.rayTest(from, to, walk, -grow, grow);
  if (!cb.best) return false;
  if (hit) *hit = Impl::MakeHit(*cb.best, cb.point, cb.normal, float(cb.m_closestHitFraction) * maxDistance);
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

}  // namespace eng
