// The module's face: its life, registration of colliders and bodies, and
// which body each collider belongs to.
#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Registry.h"

namespace eng {

namespace {

// Debian's Bullet is built with its profiler on: every step enters and leaves
// a dozen named zones and reads the clock for each. Nobody reads them here.
void NoProfileZone(const char*) {}
void NoProfileLeave() {}

}  // namespace

PhysicsModule::Impl::Impl() {
  btSetCustomEnterProfileZoneFunc(&NoProfileZone);
  btSetCustomLeaveProfileZoneFunc(&NoProfileLeave);
  world.setGravity(B(gravity));
  world.setForceUpdateAllAabbs(false);  // moved objects update their own
  world.getPairCache()->setOverlapFilterCallback(&filter);
  for (int i = 0; i < 2; ++i) {
    batches[i].trigger = i == 1;
    batches[i].tag.children = &batches[i].childOwner;
  }
}

PhysicsModule::Impl::~Impl() {
  for (auto& b : batches) UnbuildBatch(b);
  for (auto& b : bodies) {
    if (b->body) world.removeRigidBody(b->body.get());
    b->rb->slot_ = nullptr;
  }
  for (auto& c : colliders) {
    if (!c) continue;
    if (c->object) world.removeCollisionObject(c->object.get());
    c->c->slot_ = nullptr;
  }
  for (auto& c : parked) {
    world.removeCollisionObject(c->object.get());
    c->c->parked_ = nullptr;
  }
  for (auto& w : watches)
    if (w->transform) w->transform->SetMoveWatch(nullptr);
}

// --- ownership -----------------------------------------------------------
BodySlot* PhysicsModule::Impl::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (!comp->IsDestroyed())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot_) return rb->slot_;
  return nullptr;
}

void PhysicsModule::Impl::ResolveOwner(ColliderSlot& cs) {
  cs.chain.clear();
  for (const Transform* a = cs.c->transform().parent(); a; a = a->parent()) cs.chain.push_back(a);
  BodySlot* want = FindBody(*cs.c);
  if (want == cs.body) return;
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

void PhysicsModule::Impl::ResolveOwners() {
  for (auto& up : colliders)
    if (up) ResolveOwner(*up);
}

void PhysicsModule::Impl::CloseHoles() {
  // Closing renumbers every collider after the first hole, which reads a
  // line of each: with colliders coming and going every frame (pooled
  // rounds), the holes wait until they are an eighth of the list.
  if (!holes || holes * 8 < colliders.size()) return;
  std::erase_if(colliders, [](const auto& p) { return !p; });
  for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->index = i;
  holes = 0;
}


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

// --- registration --------------------------------------------------------------

void PhysicsModule::Add(Collider& c) {
  if (c.slot_) return;
  if (ColliderSlot* kept = c.parked_) {
    if (kept->module == this) return impl_->Unpark(c);
    kept->module->impl_->FreeParked(*kept);
  }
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
  // A new collider changes no other collider's owner: it alone is resolved
  // and built at the next sync, not the whole scene.
  impl_->fresh.push_back(cs.get());
  cs->index = impl_->colliders.size();
  impl_->colliders.push_back(std::move(cs));
}

void PhysicsModule::Remove(Collider& c) {
  ColliderSlot* cs = c.slot_;
  if (!cs) return;
  if (Impl::CanPark(*cs)) {
    impl_->ForgetPairs(*cs);
    c.slot_ = nullptr;
    impl_->Unwatch(*cs, /*park=*/true);
    std::erase(impl_->fresh, cs);
    impl_->Park(*cs);
    c.parked_ = cs;
    return;
  }
  if (cs->tag.held) std::erase(impl_->leaving, cs);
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
  std::erase(impl_->fresh, cs);
  impl_->colliders[cs->index].reset();
  ++impl_->holes;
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

void PhysicsModule::Forget(Collider& c) {
  Release(c);
  if (c.parked_) c.parked_->module->impl_->FreeParked(*c.parked_);
}

void PhysicsModule::Release(Rigidbody& rb) {
  if (rb.slot_) rb.slot_->module->Remove(rb);
}

int PhysicsModule::bodyCount() const { return int(impl_->bodies.size()); }
int PhysicsModule::colliderCount() const { return int(impl_->colliders.size() - impl_->holes); }

PhysicsModule* InstallPhysics(Engine& engine) {
  auto* m = engine.AddModule(std::make_unique<PhysicsModule>());
  for (auto* rb : engine.world().FindObjectsOfType<Rigidbody>()) m->Add(*rb);
  for (auto* c : engine.world().FindObjectsOfType<Collider>()) m->Add(*c);
  return m;
}

}  // namespace eng
