/*
 * Runs a scene's objects: it creates and copies them, wakes their components, calls the frame
 * steps on those that are live, and takes everything apart again. A component gets Awake and
 * OnEnable, waits in pendingStart_ until RunStarts calls Start, and from then on RefreshLive
 * decides whether it is live and Listed keeps the step lists in line. Shared pointers in objects_
 * and templates_ own the objects, while the step lists, the start queue and the tag index hold raw
 * pointers. Destruction therefore only marks, and Compact frees once those lists have let go.
 * While loading_ is above zero no Awake or OnEnable runs; Activate makes up for it afterwards.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Structure.h"

namespace eng {

// A method call by name, due at scaled time `at`. Despite its name, `owner` is the component
// itself held weakly: lock it before following the raw `component`. An interval of zero or less
// means one call only, and `seq` orders calls due at the same moment.
struct World::Invocation {
  std::weak_ptr<Object> owner;
  Component* component;
  std::string method;
  double at;
  float interval;
  std::uint64_t seq;
  bool cancelled = false;
};

// A routine past its first wait. `alive` is shared with the RoutineHandle, so stopping means
// clearing the flag; the entry itself goes at the end of RunRoutines.
struct World::RunningRoutine {
  std::weak_ptr<Object> owner;
  Component* component;
  Routine routine;
  std::shared_ptr<bool> alive;
  int startedFrame;
};

// A destruction due at scaled time `at`. The target is weak, so an object freed earlier by other
// means is simply dropped from the list.
struct World::Pending {
  std::weak_ptr<Object> target;
  double at;
};

namespace {

// Game code must not take the loop down: an exception from a component step
// is reported and the frame goes on.
[[gnu::noinline, gnu::cold]] void ReportStepError(Component& c, const char* step, const char* what) {
  Engine::current().ReportError(std::string(step) + " of " + (c.typeInfo() ? c.typeInfo()->name : "component") +
                                " on '" + c.gameObject().name() + "' failed: " + what);
}

// Only exceptions derived from std::exception are caught here; others pass through to the caller.
template <class F>
[[gnu::always_inline]] inline void Guarded(Component& c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportStepError(c, step, e.what());
  }
}

// Frame times are floats summed in a double: a call due "in 0.1 s" must fire
// on the fifth 0.02 s frame, not the sixth.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

// Works out from the flags whether c takes part in the frame steps. Whoever changes one of these
// flags has to call this, or update live_ and the lists by hand as DestroyComponentNow does.
void World::RefreshLive(Component& c) {
  const GameObject* go = c.owner_;
  const bool live = !c.destroyed_ && c.started_ && c.enabled_ && go && go->activeInHierarchy_ && !go->isTemplate_ &&
                    !go->destroyed_;
  // Listed counts flips in `gone`, so it must be told of real changes only; a second report of the
  // same state would upset the count.
  if (live == c.live_) return;
  // A start counts as a change of the scene's shape too.
  structure::Changed();
  c.live_ = live;
  Listed(c, live);
}

// The live lists of c's steps learn that it came to life or went.
void World::Listed(Component& c, bool live) {
  static_assert(kStepUpdate == 1 && kStepLateUpdate == 2 && kStepFixedUpdate == 4 && kStepOnGUI == 8);
  for (StepList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &onGUIs_}) {
    // A list that is not kept is built from `all` at its next step and needs no upkeep until then.
    if (!(c.steps_ & list->bit) || !list->kept) continue;
    if (c.listed_ & list->bit) {
      // Back to life where it stands, or gone and skipped from now on.
      if (live) --list->gone;
      else ++list->gone;
      continue;
    }
    if (!live) continue;
    // In creation order: nearly always the newest, at the end.
    auto& v = list->live;
    // With creation numbers 3, 7 and 9 in the list, a component numbered 5 goes in front of 7, at
    // index 1.
    auto it = v.end();
    if (!v.empty() && v.back()->seq_ > c.seq_)
      it = std::lower_bound(v.begin(), v.end(), c.seq_,
                            [](const Component* a, std::uint64_t seq) { return a->seq_ < seq; });
    const auto i = static_cast<std::size_t>(it - v.begin());
    v.insert(it, &c);
    c.listed_ |= static_cast<unsigned char>(list->bit);
    // Before the one being called: passed over in this step, as it came too late.
    if (list->at != StepList::kIdle && i <= list->at) ++list->at;
  }
}

// For a change that concerns the whole object, such as its activity or its destruction.
void World::RefreshLive(GameObject& go) {
  for (auto& c : go.components_) RefreshLive(*c);
}

World::World() : pool_(std::make_unique<ObjectPool>(*this)) {}

// Only roots are destroyed directly, since DestroyNow takes the children along. Calls and routines
// are cleared before the objects because they point to components.
World::~World() {
  // Everything goes, survivors included; OnDestroy still runs.
  for (auto& go : objects_)
    if (!go->transform().parent() && !go->IsDestroyed()) DestroyNow(*go);
  invokes_.clear();
  routines_.clear();
  objects_.clear();
  templates_.clear();
}

// The transform becomes component 0 of each object, so loops over the other components start at 1.
// It does not pass through OnComponentAdded, which is why its owner, type and awoken and started
// flags are set by hand here.
GameObject* World::CreateObject(std::string name, Transform* parent) {
  structure::Changed();
  auto go = std::make_shared<GameObject>(std::move(name));
  go->world_ = this;
  // A template's children live with the templates, out of the scene's sight.
  if (parent && parent->gameObject().isTemplate_) {
    // An object made under a template gets no serial and no tag entry, so tag lookups do not meet
    // it.
    templates_.push_back(go);
  } else {
    objects_.push_back(go);
    // The serial must be set before IndexTag, which sorts by it.
    go->serial_ = nextSerial_++;
    IndexTag(*go);
  }
  auto t = std::make_shared<Transform>();
  go->transform_ = t.get();
  t->owner_ = go.get();
  t->transform_ = t.get();
  t->type_ = Registry::instance().Of(*t);
  go->components_.push_back(t);
  t->awoken_ = true;
  t->started_ = true;
  if (parent) {
    // The parent is linked directly, without SetParent, so the local pose stays at its defaults
    // and the new object sits at the parent's origin.
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->isTemplate_ = parent->gameObject().isTemplate_;
    // A new object under a hidden parent starts hidden, so components added to it are not woken
    // yet.
    go->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    go->transform_->MarkDirty();
  }
  return go.get();
}

// The object is first made as an ordinary root and then moved over. The flags are set before it is
// handed out, so components added later are kept from waking by OnComponentAdded.
GameObject* World::CreateTemplate(std::string name) {
  GameObject* go = CreateObject(std::move(name));
  go->isTemplate_ = true;
  go->activeSelf_ = false;
  go->activeInHierarchy_ = false;
  // Templates live in their own list so that scene loads never touch them.
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == go; });
  UnindexTag(*go);
  // Copied into the new list before the erase, so that the object has an owner throughout.
  templates_.push_back(*it);
  objects_.erase(it);
  return go;
}

// --------------------------------------------------------------- tag index

void World::IndexTag(GameObject& go) {
  // Each tag's list is sorted by serial. In a list with serials 2, 5 and 9, an object with serial
  // 4 that takes this tag goes in front of 5.
  auto& list = byTag_[go.tag_];
  // New objects come last; a re-tagged one goes back to its place in creation order.
  auto at = list.empty() || list.back()->serial_ < go.serial_
                ? list.end()
                : std::lower_bound(list.begin(), list.end(), go.serial_,
                                   [](const GameObject* g, std::uint64_t s) { return g->serial_ < s; });
  list.insert(at, &go);
  go.tagIndexed_ = true;
}

// Finds the entry through the current tag_, so it has to run before the tag changes. The binary
// search depends on the order IndexTag keeps.
void World::UnindexTag(GameObject& go) {
  if (!go.tagIndexed_) return;
  go.tagIndexed_ = false;
  auto found = byTag_.find(go.tag_);
  if (found == byTag_.end()) return;
  auto& list = found->second;
  auto at = std::lower_bound(list.begin(), list.end(), go.serial_,
                             [](const GameObject* g, std::uint64_t s) { return g->serial_ < s; });
  if (at != list.end() && *at == &go) list.erase(at);
}

// An object outside the index, such as a template, only takes the new name.
void World::Retag(GameObject& go, std::string tag) {
  if (!go.tagIndexed_) {
    go.tag_ = std::move(tag);
    return;
  }
  UnindexTag(go);
  go.tag_ = std::move(tag);
  IndexTag(go);
}

void World::OnComponentAdded(Component& c) {
  components_.push_back(&c);
  // A component without type information is given all steps, as nothing tells which ones it
  // implements.
  unsigned steps = c.typeInfo() ? c.typeInfo()->steps : kStepAll;
  c.steps_ = static_cast<unsigned char>(steps);
  // Numbers only grow and components are appended, so each `all` list is sorted by seq_; Take
  // relies on that for its binary search.
  c.seq_ = nextSeq_++;
  if (steps & kStepUpdate) updates_.all.push_back(&c);
  if (steps & kStepLateUpdate) lateUpdates_.all.push_back(&c);
  if (steps & kStepFixedUpdate) fixedUpdates_.all.push_back(&c);
  if (steps & kStepOnGUI) onGUIs_.all.push_back(&c);
  GameObject& go = c.gameObject();
  // During loading the component is only registered; Activate wakes it once the load is done. On a
  // hidden object Awake waits until the object is shown.
  if (loading_ > 0 || go.isTemplate_ || !go.activeInHierarchy()) return;
  // Marked and queued before the call, so that an Awake which hides and shows its own object does
  // not run a second time.
  c.awoken_ = true;
  QueueStart(c);
  Guarded(c, "Awake", [&] { c.Awake(); });
  // Awake may have disabled, destroyed or hidden the component, or OnEnable may already have been
  // called from within it, so everything is looked at again.
  if (c.enabled() && !c.IsDestroyed() && go.activeInHierarchy() && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

// Serves this object alone; the callers walk the children. The loop goes by index because an Awake
// may add components and make the vector reallocate.
void World::CallEnableChain(GameObject& go) {
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->IsDestroyed()) continue;
    // Awake runs even for a disabled component. Only OnEnable, and later Start, wait until it is
    // enabled.
    if (!c->awoken_) {
      c->awoken_ = true;
      QueueStart(*c);
      Guarded(*c, "Awake", [&] { c->Awake(); });
    }
    if (c->enabled() && !c->enabledCalled_ && go.activeInHierarchy()) {
      c->enabledCalled_ = true;
      Guarded(*c, "OnEnable", [&] { c->OnEnable(); });
    }
  }
}

// enabledCalled_ pairs each OnDisable with an earlier OnEnable. Routines stop when the object is
// hidden, whereas disabling only the component (OnEnabledChanged) lets them go on.
void World::CallDisableChain(GameObject& go) {
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
    }
    StopRoutines(*c);
  }
}

// `nowActive` is the state within the hierarchy, not the object's own switch. When a parent is
// shown, a child whose activeSelf_ is false gets false here and stays hidden along with everything
// below it.
void World::OnActiveChanged(GameObject& go, bool nowActive) {
  if (go.isTemplate_) {
    go.activeInHierarchy_ = false;
    return;
  }
  bool was = go.activeInHierarchy_;
  go.activeInHierarchy_ = nowActive;
  // Before the callbacks, so that the live lists already show the new state when game code runs.
  RefreshLive(go);
  // During loading only the flags change, and Activate calls the chains later. An unchanged state
  // calls nothing.
  if (was != nowActive && loading_ == 0) {
    if (nowActive) CallEnableChain(go);
    else CallDisableChain(go);
  }
  for (Transform* ch : go.transform_->children()) {
    GameObject& cg = ch->gameObject();
    OnActiveChanged(cg, nowActive && cg.activeSelf_);
  }
}

// The live state follows the switch even during loading, but callbacks run only on an active
// object that is not a template. On a hidden one, CallEnableChain catches up when it is shown.
void World::OnEnabledChanged(Component& c) {
  RefreshLive(c);
  GameObject& go = c.gameObject();
  if (loading_ > 0 || go.isTemplate_ || !go.activeInHierarchy()) return;
  if (c.enabled() && !c.enabledCalled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      QueueStart(c);
      Guarded(c, "Awake", [&] { c.Awake(); });
    }
    c.enabledCalled_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!c.enabled() && c.enabledCalled_) {
    c.enabledCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// The order, parents before their children, is fixed before any callback runs, so an Awake that
// adds or moves objects does not disturb the walk. Whether an object is active is asked only when
// its turn comes.
void World::Activate(const std::vector<GameObject*>& created) {
  std::vector<GameObject*> order;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    order.push_back(g);
    for (Transform* ch : g->transform_->children()) collect(&ch->gameObject());
  };
  for (GameObject* g : created) collect(g);
  for (GameObject* g : order)
    if (!g->IsDestroyed() && g->activeInHierarchy() && !g->isTemplate_) CallEnableChain(*g);
}

// ---------------------------------------------------------------- copying

GameObject* World::CloneTree(const GameObject& src, Transform* parent,
                             std::vector<std::pair<const GameObject*, GameObject*>>& map) {
  // Copies one object and then its children, adding each pair to `map`. References between objects
  // still point into the source afterwards; InstantiateImpl redirects them once the map is
  // complete.
  GameObject* dst = CreateObject(src.name_, parent);
  if (dst->tag_ != src.tag_) Retag(*dst, src.tag_);
  dst->layer_ = src.layer_;
  // CreateTemplate switches a template's root off, so its copy is switched on here. Objects below
  // the root keep their own setting, and so does a copy of a scene object.
  dst->activeSelf_ = src.isTemplate_ && !src.transform_->parent() ? true : src.activeSelf_;
  bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
  dst->activeInHierarchy_ = parentActive && dst->activeSelf_ && !dst->isTemplate_;
  dst->transform_->localPosition_ = src.transform_->localPosition_;
  dst->transform_->localRotation_ = src.transform_->localRotation_;
  dst->transform_->localScale_ = src.transform_->localScale_;
  dst->transform_->MarkDirty();
  map.emplace_back(&src, dst);
  // Starts at 1 because CreateObject has already made the transform, whose pose is copied above.
  for (std::size_t i = 1; i < src.components_.size(); ++i) {
    const Component& c = *src.components_[i];
    if (c.IsDestroyed()) continue;
    const TypeInfo* t = c.typeInfo();
    // The component is left out and reported, and the rest of the object is still copied.
    if (!t || !t->clone) {
      Engine::current().ReportError("cannot copy a component of '" + src.name_ + "': its type is not copyable");
      continue;
    }
    dst->Attach(t->clone(c));
  }
  for (Transform* ch : src.transform_->children()) CloneTree(ch->gameObject(), dst->transform_, map);
  return dst;
}

// Works in three stages: copy the tree, redirect its references and set the pose while loading,
// then wake it. Awake therefore sees finished fields and the final position.
GameObject* World::InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation) {
  std::vector<std::pair<const GameObject*, GameObject*>> map;
  GameObject* root;
  {
    LoadingScope scope(*this);
    root = CloneTree(original, parent, map);
    // Suppose A with child B is copied to A2 and B2. A field of A that points to B then points to
    // B2 in A2, while one that points to an object outside the tree keeps it.
    RemapFn remap = [&map](GameObject* g) -> GameObject* {
      for (auto& [from, to] : map)
        if (from == g) return to;
      return g;
    };
    for (auto& [from, to] : map)
      for (std::size_t i = 1; i < to->components_.size(); ++i) {
        Component& c = *to->components_[i];
        if (const TypeInfo* t = c.typeInfo()) t->ForEachField([&](const FieldInfo& f) { f.remap(c, remap); });
      }
    // These are world values, so they are applied after the copy has been put under its parent.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
  }
  Activate({root});
  return root;
}

// Without a given pose the copy keeps the original's local pose, now relative to `parent`.
GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* go, float delay) {
  if (!go || go->IsDestroyed()) return;
  // Delays count from now_, the scaled time last passed to RunDelayedCalls or EndOfFrame. With
  // now_ at 10 and a delay of 2, the object goes at the first end of frame that reaches 12.
  // Without a delay it stays whole until the end of this frame.
  if (delay > 0) timedDestroy_.push_back({go->weak_from_this(), now_ + delay});
  else destroyQueue_.push_back(go);
}

void World::Destroy(Component* c, float delay) {
  // A transform cannot be destroyed alone, since it is component 0 and the object relies on it.
  if (!c || c->IsDestroyed() || dynamic_cast<Transform*>(c)) return;
  if (delay > 0) timedDestroy_.push_back({c->weak_from_this(), now_ + delay});
  else destroyQueue_.push_back(c);
}

// Compact may free the object before this returns, so the caller must not use the pointer
// afterwards.
void World::DestroyImmediate(GameObject* go) {
  if (go && !go->IsDestroyed()) DestroyNow(*go);
  Compact();
}

void World::DestroyImmediate(Component* c) {
  if (c && !c->IsDestroyed() && !dynamic_cast<Transform*>(c)) DestroyComponentNow(*c);
  Compact();
}

// The callbacks come before destroyed_ is set, so game code still sees a working component.
// OnDestroy is called only where Awake was. The memory stays until Compact.
void World::DestroyComponentNow(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  if (c.live_) {
    c.live_ = false;
    Listed(c, false);
  }
  structure::Changed();
  StopRoutines(c);
  CancelInvokes(c, nullptr);
  compactNeeded_ = true;
}

void World::DestroyNow(GameObject& go) {
  if (go.IsDestroyed()) return;
  // Children first, so that a parent's OnDestroy sees them gone.
  auto kids = go.transform_->children();
  // Walks a copy of the child list, because each child detaches itself from the original as it
  // goes.
  for (Transform* ch : kids) DestroyNow(ch->gameObject());
  // Last added goes first. With three components, i takes the values 2 and 1 and stops before the
  // transform at 0.
  for (std::size_t i = go.components_.size(); i-- > 1;) {
    Component& c = *go.components_[i];
    if (!c.IsDestroyed()) DestroyComponentNow(c);
  }
  // The transform goes after the other components, so their OnDestroy can still read the pose and
  // the parent.
  go.transform_->DetachFromParent();
  go.transform_->destroyed_ = true;
  go.destroyed_ = true;
  structure::Changed();
  // Covers the transform, which the loop above leaves out.
  RefreshLive(go);
  compactNeeded_ = true;
}

// The mark goes to whichever object is the root at the time of the call; UnloadScene looks at it
// on roots only.
void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Only a root survives; a child is carried by its root.
  go->transform().root()->gameObject().persistent_ = true;
}

// Frees what was marked destroyed. The order matters: the predicates read the components and
// objects, so each raw list is cleaned before the memory it points to is released.
void World::Compact() {
  if (!compactNeeded_) return;
  compactNeeded_ = false;
  structure::Changed();
  auto gone = [](Component* c) { return c->IsDestroyed(); };
  std::erase_if(components_, gone);
  // Drop also clears `kept`, which is how a RunStep in progress learns that its list is gone and
  // must be taken again.
  for (StepList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &onGUIs_}) {
    // Before any of them is freed: the live list lets go of all of them.
    Drop(*list);
    std::erase_if(list->all, gone);
  }
  pendingStart_.erase(
      std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->IsDestroyed(); }),
      pendingStart_.end());
  // Destroyed components of surviving objects are released here; those of destroyed objects go
  // with their object at the end.
  for (auto& go : objects_)
    if (!go->IsDestroyed())
      std::erase_if(go->components_, [](auto& c) { return c->IsDestroyed(); });
  std::erase_if(templates_, [](auto& g) { return g->IsDestroyed(); });
  // owner.expired() has to be asked before the component is touched, as the step above may just
  // have freed it.
  std::erase_if(invokes_, [](auto& i) { return i->cancelled || i->owner.expired() || i->component->IsDestroyed(); });
  for (auto& [tag, list] : byTag_) std::erase_if(list, [](const GameObject* g) { return g->IsDestroyed(); });
  // Last: this releases the objects, after every list has let go of them.
  std::erase_if(objects_, [](auto& g) { return g->IsDestroyed(); });
}

// Timed destructions that are due join the queue first, then the queue is worked off in batches,
// and memory is released once at the end.
void World::EndOfFrame(double scaledTime) {
  now_ = scaledTime;
  pool_->ReturnDue(scaledTime);
  // The index moves on only when nothing was erased, since an erase brings the next entry to the
  // same place.
  for (std::size_t i = 0; i < timedDestroy_.size();) {
    if (timedDestroy_[i].at <= scaledTime + kTimeEpsilon) {
      if (auto o = timedDestroy_[i].target.lock()) destroyQueue_.push_back(o.get());
      timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more: keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    // Taken out of the member first, because an OnDestroy may call Destroy and append to
    // destroyQueue_ during the walk.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Keeps the whole batch in memory, even if an OnDestroy calls DestroyImmediate and so compacts
    // in the middle of it.
    std::vector<std::shared_ptr<Object>> hold;
    for (Object* o : queue) hold.push_back(o->shared_from_this());
    for (Object* o : queue) {
      // An object queued twice, or already gone along with its parent, is passed over.
      if (o->IsDestroyed()) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
    }
  }
  Compact();
}

void World::UnloadScene() {
  // Gathered before anything is destroyed, since an OnDestroy may create objects and change
  // objects_.
  std::vector<GameObject*> doomed;
  for (auto& go : objects_)
    if (!go->IsDestroyed() && !go->transform().parent() && !go->persistent_) doomed.push_back(go.get());
  pool_->Clear();
  for (GameObject* g : doomed) DestroyNow(*g);
  // The queue holds raw pointers, so it must be empty before Compact frees what they point to.
  // Timed entries are weak, and those for surviving objects stay.
  destroyQueue_.clear();
  timedDestroy_.erase(std::remove_if(timedDestroy_.begin(), timedDestroy_.end(),
                                     [](const Pending& p) {
                                       auto o = p.target.lock();
                                       return !o || o->IsDestroyed();
                                     }),
                      timedDestroy_.end());
  Compact();
}

// ---------------------------------------------------------------- lookups

GameObject* World::FindImpl(std::string_view q, bool includeInactive) const {
  // A query with a leading slash is a path from a root; any other is compared with whole names
  // across the scene. Either way the earliest created match wins.
  if (q.empty()) return nullptr;
  if (q.front() == '/') {
    q.remove_prefix(1);
    auto slash = q.find('/');
    // For "/a/b/c" the root name is "a" and the rest "b/c"; for "/a" the rest is empty and the
    // root itself is the hit.
    std::string_view rootName = q.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : q.substr(slash + 1);
    for (auto& go : objects_) {
      if (go->IsDestroyed() || go->transform().parent() || go->name() != rootName) continue;
      GameObject* hit = go.get();
      if (!rest.empty()) {
        Transform* t = go->transform().Find(rest);
        hit = t ? &t->gameObject() : nullptr;
      }
      // When several roots share the name, the search goes on until one has the path and an
      // acceptable target.
      if (hit && (includeInactive || hit->activeInHierarchy())) return hit;
    }
    return nullptr;
  }
  for (auto& go : objects_)
    if (!go->IsDestroyed() && go->name() == q && (includeInactive || go->activeInHierarchy())) return go.get();
  return nullptr;
}

GameObject* World::Find(std::string_view q) const { return FindImpl(q, false); }
GameObject* World::FindIncludingInactive(std::string_view q) const { return FindImpl(q, true); }

// Returns the earliest created active object, as the tag's list is in serial order.
GameObject* World::FindWithTag(std::string_view tag) const {
  auto found = byTag_.find(tag);
  if (found != byTag_.end())
    for (GameObject* go : found->second)
      if (!go->IsDestroyed() && go->activeInHierarchy()) return go;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto found = byTag_.find(tag);
  if (found != byTag_.end())
    for (GameObject* go : found->second)
      if (!go->IsDestroyed() && go->activeInHierarchy()) out.push_back(go);
  return out;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->IsDestroyed() && !go->transform().parent()) out.push_back(go.get());
  return out;
}

// Leaves out templates, which live in another list, and objects destroyed but not yet freed.
std::size_t World::objectCount() const {
  std::size_t n = 0;
  for (auto& go : objects_) n += !go->IsDestroyed();
  return n;
}

// ---------------------------------------------------------------- frame steps

void World::QueueStart(Component& c) {
  pendingStart_.push_back(&c);
  // Zero makes the next RunStarts look through the queue even if the scene's shape has not changed
  // since the last look.
  startsStamp_ = 0;
}

// Only awoken components wait here: one on an object that was never active
// costs the frame nothing. Those left waiting (disabled, or on an object
// hidden since its Awake) can only become ready through a change of the
// scene's shape or a new arrival, so an unchanged scene skips the look.
void World::RunStarts() {
  if (startsStamp_ == structure::stamp) return;
  bool started = false;
  for (std::size_t i = 0; i < pendingStart_.size();) {
    Component* c = pendingStart_[i];
    if (c->IsDestroyed() || c->started_) {
      pendingStart_.erase(pendingStart_.begin() + static_cast<long>(i));
      continue;
    }
    if (c->enabled() && c->gameObject().activeInHierarchy() && !c->gameObject().isTemplate_ && c->awoken_) {
      c->started_ = true;
      // The component is live from here on, so it can take part in steps that run later in the
      // same frame.
      RefreshLive(*c);
      // Removed before the call, because Start may append to this vector and make it reallocate.
      pendingStart_.erase(pendingStart_.begin() + static_cast<long>(i));
      Guarded(*c, "Start", [&] { c->Start(); });
      started = true;
      continue;  // Start may have added more at the end; the index already points at the next one
    }
    ++i;
  }
  // A Start may have readied one already passed over: look again next frame.
  startsStamp_ = started ? 0 : structure::stamp;
}

// A live list from `all`, past the component of creation number `after`.
void World::Take(StepList& list, std::uint64_t after) {
  Drop(list);
  // With creation numbers 2, 4 and 7 in `all` and `after` at 4, the new list starts with 7.
  auto it = std::upper_bound(list.all.begin(), list.all.end(), after,
                             [](std::uint64_t seq, const Component* c) { return seq < c->seq_; });
  for (; it != list.all.end(); ++it)
    if (Component* c = *it; c->live_) {
      list.live.push_back(c);
      c->listed_ |= static_cast<unsigned char>(list.bit);
    }
  list.kept = true;
  // Marks a list that lacks the earlier components, so that RunStep drops it once the step is
  // over.
  list.partial = after != 0;
}

// Those gone leave the live list.
void World::Sweep(StepList& list) {
  // Shifts the entries, so RunStep calls it only before its walk begins.
  std::erase_if(list.live, [&list](Component* c) {
    if (c->live_) return false;
    c->listed_ &= static_cast<unsigned char>(~list.bit);
    return true;
  });
  list.gone = 0;
}

// Clears the listed_ bits as well; otherwise Listed would take these components for entries that
// are still there.
void World::Drop(StepList& list) {
  for (Component* c : list.live) c->listed_ &= static_cast<unsigned char>(~list.bit);
  list.live.clear();
  list.gone = 0;
  list.kept = list.partial = false;
}

// A step may add components (appended, not started yet, so not live), show,
// hide, destroy or free others. Each is called if it is live when its turn
// comes, in creation order: the live list follows every change as it
// happens (Listed), and one freed under it (a compaction) has it taken
// again from the full one, past the component that just ran.
template <class F>
void World::RunStep(StepList& list, const char* step, F&& call) {
  // Gone entries are skipped cheaply and swept out once they exceed a quarter of the list: of 100
  // entries, 25 gone are left alone and 26 are swept.
  if (!list.kept) Take(list, 0);
  else if (list.gone * 4 > list.live.size()) Sweep(list);
  // The size is read anew each time, so a component that comes to life behind the current one is
  // still called in this step.
  for (std::size_t k = 0; k < list.live.size(); ++k) {
    // Components lie all over the heap: ask for one a few ahead.
    if (k + 4 < list.live.size()) __builtin_prefetch(list.live[k + 4]);
    Component* c = list.live[k];
    if (!c->live_) continue;
    // Read before the call, which may free the component.
    const std::uint64_t seq = c->seq_;
    // Tells Listed where the walk stands. If component 3 is running and one is inserted at index
    // 1, `at` becomes 4, and the loop goes on at 5, where the former index 4 now lies.
    list.at = k;
    Guarded(*c, step, [&] { call(c); });
    if (list.kept) {
      k = list.at;  // moved on by those that came before it
    } else {
      Take(list, seq);
      k = static_cast<std::size_t>(-1);  // the loop's ++ starts the new list at 0
    }
  }
  list.at = StepList::kIdle;
  // A list taken from the middle is not the whole one.
  if (list.partial) Drop(list);
}

void World::RunUpdates() { RunStep(updates_, "Update", [](Component* c) { c->Update(); }); }
void World::RunLateUpdates() { RunStep(lateUpdates_, "LateUpdate", [](Component* c) { c->LateUpdate(); }); }
void World::RunFixedUpdates() { RunStep(fixedUpdates_, "FixedUpdate", [](Component* c) { c->FixedUpdate(); }); }
void World::RunOnGUI() {
  // The hook runs inside the guard, so an exception from it is reported as a failed OnGUI of this
  // component, whose own call is then skipped.
  RunStep(onGUIs_, "OnGUI", [this](Component* c) {
    if (beforeEachOnGUI) beforeEachOnGUI();
    c->OnGUI();
  });
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Component& c, const std::string& method, double at, float interval) {
  // The name is checked when the call is scheduled, so a misspelt one is reported at once and
  // nothing is queued.
  const TypeInfo* t = c.typeInfo();
  if (!t || !t->FindMethod(method)) {
    Engine::current().ReportError("Invoke: no method '" + method + "' on " +
                                  (t ? t->name : std::string("an unregistered component")) + " of '" +
                                  c.gameObject().name() + "'");
    return;
  }
  invokes_.push_back(std::make_unique<Invocation>(
      Invocation{c.weak_from_this(), &c, method, at, interval, seq_++}));
}

// A null method cancels all calls of the component. Entries are only marked, since this may run
// from within a delayed call while RunDelayedCalls is at work.
void World::CancelInvokes(const Component& c, const std::string* method) {
  for (auto& i : invokes_)
    if (i->component == &c && (!method || i->method == *method)) i->cancelled = true;
}

bool World::HasInvoke(const Component& c, const std::string& method) const {
  for (auto& i : invokes_)
    if (!i->cancelled && i->component == &c && i->method == method) return true;
  return false;
}

void World::RunDelayedCalls(double scaledTime) {
  now_ = scaledTime;
  const std::uint64_t limit = seq_;  // calls scheduled from here on wait for the next frame
  // The earliest due call is searched for afresh each round, because the call just made may have
  // cancelled or added others. Equal times go by seq.
  for (;;) {
    Invocation* next = nullptr;
    for (auto& i : invokes_) {
      if (i->cancelled || i->seq >= limit || i->at > scaledTime + kTimeEpsilon) continue;
      if (!next || i->at < next->at || (i->at == next->at && i->seq < next->seq)) next = i.get();
    }
    if (!next) break;
    // The lock keeps the component in memory for the length of the call, even if the method
    // destroys it.
    auto owner = next->owner.lock();
    if (!owner || next->component->IsDestroyed()) {
      next->cancelled = true;
      continue;
    }
    Component* c = next->component;
    // Copied because the method may trigger a compaction that frees `next`.
    std::string method = next->method;
    if (next->interval > 0) {
      // Set up for its next turn before the call, so that the method can cancel its own
      // repetition. With an interval of 0.5 and a call due at 1.0, a frame at 1.02 sets 1.5. A
      // late frame at 2.3 sets 2.8, and the missed turns are not made up.
      next->at += next->interval;
      if (next->at <= scaledTime + kTimeEpsilon) next->at = scaledTime + next->interval;
      next->seq = seq_++;  // once per frame at most
    } else {
      next->cancelled = true;
    }
    Guarded(*c, "delayed call", [&] { c->CallMethod(method); });
  }
  std::erase_if(invokes_, [](auto& i) { return i->cancelled; });
}

// ---------------------------------------------------------------- routines

namespace {
// Runs a routine to its next wait and stamps when that wait ends.
bool Step(Routine& r, double scaledTime, double realTime) {
  auto h = r.handle();
  h.resume();
  auto& p = h.promise();
  // An exception from the routine's body is stored in its promise; it is taken out and thrown on
  // to the caller, which reports it and ends the routine.
  if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  if (h.done()) return false;
  // The wait counts from the frame time passed in: 0.5 s begun at 2.0 ends at 2.5.
  if (p.kind == Routine::WaitKind::Scaled) p.until = scaledTime + p.seconds;
  else if (p.kind == Routine::WaitKind::Realtime) p.until = realTime + p.seconds;
  return true;
}
}  // namespace

// The first stretch runs at once, within this call. A routine that finishes or fails there is not
// stored, and its handle reports it as ended.
RoutineHandle World::StartRoutine(Component& c, Routine r, double scaledTime, double realTime) {
  if (!r.valid() || c.IsDestroyed() || !c.gameObject().activeInHierarchy()) return {};
  auto alive = std::make_shared<bool>(true);
  bool more = false;
  try {
    more = Step(r, scaledTime, realTime);
  } catch (const std::exception& e) {
    Engine::current().ReportError("routine on '" + c.gameObject().name() + "' failed: " + e.what());
  }
  if (!more) {
    *alive = false;
    return RoutineHandle(alive);
  }
  routines_.push_back(std::make_unique<RunningRoutine>(
      RunningRoutine{c.weak_from_this(), &c, std::move(r), alive, Engine::current().frameCount()}));
  return RoutineHandle(alive);
}

// Clears the flag only, so a routine may stop itself or another one during RunRoutines. A handle
// whose routine is already gone does nothing.
void World::StopRoutine(const RoutineHandle& h) {
  if (auto a = h.token().lock()) *a = false;
}

void World::StopRoutines(const Component& c) {
  for (auto& r : routines_)
    if (r->component == &c) *r->alive = false;
}

void World::RunRoutines(double scaledTime, double realTime) {
  const int frame = Engine::current().frameCount();
  const std::size_t count = routines_.size();  // started during this pass: next frame
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    // The entries are held by pointer, so this reference stays valid when a routine starts others
    // and the vector grows.
    RunningRoutine& rr = *routines_[i];
    if (!*rr.alive) continue;
    // Locked before the component is touched, since Compact does not clean this list. The lock
    // also keeps the component in memory during the step and the error report.
    auto owner = rr.owner.lock();
    // Hiding the object ends its routines for good; they do not resume when it is shown again.
    if (!owner || rr.component->IsDestroyed() || !rr.component->gameObject().activeInHierarchy()) {
      *rr.alive = false;
      continue;
    }
    if (rr.startedFrame == frame) continue;  // started this frame: its first wait ends no sooner than the next
    auto& p = rr.routine.handle().promise();
    bool ready = false;
    switch (p.kind) {
      case Routine::WaitKind::None:
      case Routine::WaitKind::Frame: ready = true; break;
      case Routine::WaitKind::Scaled: ready = scaledTime >= p.until - kTimeEpsilon; break;
      case Routine::WaitKind::Realtime: ready = realTime >= p.until - kTimeEpsilon; break;
      // A wait without a condition counts as met.
      case Routine::WaitKind::Until: ready = !p.condition || p.condition(); break;
    }
    if (!ready) continue;
    try {
      if (!Step(rr.routine, scaledTime, realTime)) *rr.alive = false;
    } catch (const std::exception& e) {
      *rr.alive = false;
      Engine::current().ReportError("routine on '" + rr.component->gameObject().name() + "' failed: " + e.what());
    }
  }
  // Stopped entries are removed only after the walk, so that the indexes hold while it runs.
  std::erase_if(routines_, [](auto& r) { return !*r->alive; });
}

}  // namespace eng
