// The step, the pairs touching after it, and their contact and trigger events.
#include "engine/physics/PhysicsImpl.h"

#include "engine/core/Registry.h"

namespace eng {

namespace {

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

ColliderSlot* PhysicsModule::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
  auto* tag = static_cast<const Owner*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->coll) return tag->coll;
  if (!tag->children) return nullptr;
  auto& owners = *tag->children;
  if (childIndex >= 0 && childIndex < int(owners.size())) return owners[childIndex];
  return owners.empty() ? nullptr : owners.front();
}

// The touching pairs after a step, sorted by key, into `cur`.
void PhysicsModule::Impl::CollectPairs(std::vector<PairEntry>& cur) {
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

void PhysicsModule::Impl::Step(float stepDt) {
  dt = stepDt;
  SyncScene();
  ApplyBodies();
  StillKinematic();
  SleepStill();
  world.stepSimulation(stepDt, 0, stepDt);
  ++nextStep;
  WriteBack();

  CollectPairs(current);
  // The last step's buffer, taken for this one (and given back below).
  std::vector<Event> events;
  events.swap(eventBuffer);
  events.clear();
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
  events.clear();
  if (eventBuffer.empty()) eventBuffer.swap(events);
}

// The collider's object, and its body's object when that is another one;
// held so that a handler removing either at once cannot pull them away.
PhysicsModule::Impl::ReceiverList PhysicsModule::Impl::Receivers(const Collider& c) {
  ReceiverList out;
  out.go[out.count++] = std::static_pointer_cast<GameObject>(c.gameObject().shared_from_this());
  if (c.slot_ && c.slot_->body) {
    GameObject& bodyObject = c.slot_->body->rb->gameObject();
    if (&bodyObject != out.go[0].get())
      out.go[out.count++] = std::static_pointer_cast<GameObject>(bodyObject.shared_from_this());
  }
  return out;
}

Collision PhysicsModule::Impl::MakeCollision(const Collider& self, const Collider& other, const std::vector<RawContact>& contacts,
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

void PhysicsModule::Impl::Deliver(const Event& e) {
  // Either side may have left the world in an earlier handler of this step.
  for (int side = 0; side < 2; ++side) {
    if (!StillIn(*e.a, e.ida) || !StillIn(*e.b, e.idb)) return;
    Collider& self = side == 0 ? *e.a : *e.b;
    Collider& other = side == 0 ? *e.b : *e.a;
    std::optional<Collision> col;
    if (e.kind == Kind::Collision)
      col = MakeCollision(self, other, e.contacts, side == 0 ? 1.f : -1.f, side == 0 ? e.va : e.vb,
                          side == 0 ? e.vb : e.va);
    const int handler = e.kind == Kind::Trigger ? 3 + int(e.phase) : int(e.phase);
    for (auto& go : Receivers(self)) {
      if (go->IsDestroyed()) continue;
      // Handlers may add or remove components: those of this handler are
      // taken first, and held. A type that does not define the handler
      // would do nothing with it.
      std::shared_ptr<Component> few[8];
      std::vector<std::shared_ptr<Component>> more;
      std::size_t n = 0;
      for (const auto& comp : go->components()) {
        if (!(comp->physicsHandlers() & (1u << handler))) continue;
        if (n < std::size(few)) few[n] = comp;
        else more.push_back(comp);
        ++n;
      }
      for (std::size_t k = 0; k < n; ++k) {
        const std::shared_ptr<Component>& comp = k < std::size(few) ? few[k] : more[k - std::size(few)];
        // A handler may have taken either collider out of the world: the event is over.
        if (!StillIn(*e.a, e.ida) || !StillIn(*e.b, e.idb)) return;
        if (!Live(*comp)) continue;
        try {
          switch (handler) {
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

void PhysicsModule::Impl::ForgetPairs(const ColliderSlot& cs) {
  std::erase_if(pairs, [&](const PairEntry& e) { return e.st.a == &cs || e.st.b == &cs; });
}

}  // namespace eng
