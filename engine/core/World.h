#pragma once
// The scene graph: every live scene object, their lifecycle, delayed calls and
// timed routines.
#include <any>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"

namespace eng {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Copies an object (a scene object or a prefab) with its children and
  // components. References inside the copied tree point into the copy.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

  // Destruction happens at the end of the frame (after a delay, in scaled
  // time, if one is given); OnDisable and OnDestroy run then, children go
  // with their parent, and every weak handle to them reads empty from then on.
  void Destroy(GameObject* go, float delay = 0.f);
  void Destroy(Component* c, float delay = 0.f);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);
  // A root object marked so survives scene loads, until the program ends.
  void DontDestroyOnLoad(GameObject* go);

  // Lookups. Find takes a name (the first active object of that name, in
  // creation order) or a path from the root ("/Canvas/Panel").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& go : objects_)
      if (Live(*go) && (includeInactive || go->activeInHierarchy()))
        if (auto* c = go->GetComponent<T>()) if (includeInactive || c->enabled()) return c;
    return nullptr;
  }
  // Each object's components in place, as GetComponents<T> lists them,
  // without a list made for every object of the scene.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& go : objects_)
      if (Live(*go) && (includeInactive || go->activeInHierarchy()))
        for (auto& c : go->components())
          if (!c->IsDestroyed())
            if (auto* t = detail::ComponentAs<T>(c.get()); t && (includeInactive || t->enabled())) out.push_back(t);
    return out;
  }
  std::vector<GameObject*> roots() const;
  std::size_t objectCount() const;

  // Frame steps, called by the engine in its order.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();
  void RunOnGUI();
  void RunDelayedCalls(double scaledTime);
  void RunRoutines(double scaledTime, double realTime);
  void EndOfFrame(double scaledTime);  // timed and pending destruction
  // Scene change: destroys every object not marked to survive.
  void UnloadScene();
  // A loaded file's objects come to life: Awake and OnEnable for the active,
  // in creation order. While a LoadingScope is open, new components wait for
  // this instead of waking at once, so their fields are set first.
  void Activate(const std::vector<GameObject*>& created);
  struct LoadingScope {
    explicit LoadingScope(World& w) : w_(w) { ++w_.loading_; }
    ~LoadingScope() { --w_.loading_; }
    World& w_;
  };
  bool loading() const { return loading_ > 0; }

  // Delayed calls and routines (through Component).
  void ScheduleInvoke(Component& c, const std::string& method, double at, float interval);
  void CancelInvokes(const Component& c, const std::string* method);
  bool HasInvoke(const Component& c, const std::string& method) const;
  RoutineHandle StartRoutine(Component& c, Routine r, double scaledTime, double realTime);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutines(const Component& c);

  // Runs before each component's OnGUI, so that one component's drawing
  // state (matrix, colour) never leaks into the next one's.
  std::function<void()> beforeEachOnGUI;

  // Reused copies of templates (projectiles, flashes); see engine/core/Pool.h.
  ObjectPool& pool() { return *pool_; }

  // Template objects (prefabs) live outside the scene, never updated.
  GameObject* CreateTemplate(std::string name);

  // Whether a component or object takes part in the frame.
  static bool Live(const GameObject& go) { return !go.IsDestroyed() && !go.isTemplate_; }

  // Internal: called by GameObject / Component.
  void OnComponentAdded(Component& c);
  void OnActiveChanged(GameObject& go, bool nowActive);
  void OnEnabledChanged(Component& c);
  void OnTagChanged(GameObject& go, std::string tag) { Retag(go, std::move(tag)); }

 private:
  struct Invocation;
  struct RunningRoutine;
  struct Pending;
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Compact();
  void RefreshLive(Component& c);
  void RefreshLive(GameObject& go);
  void CallEnableChain(GameObject& go);
  void CallDisableChain(GameObject& go);
  GameObject* FindImpl(std::string_view nameOrPath, bool includeInactive) const;
  GameObject* InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
  GameObject* CloneTree(const GameObject& src, Transform* parent, std::vector<std::pair<const GameObject*, GameObject*>>& map);

  // The scene's objects by tag, each list in creation order (the order of
  // objects_), so a lookup by tag walks only the objects that carry it.
  // Hidden objects stay listed and are skipped; destroyed ones leave at the
  // next compaction.
  struct TagHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> byTag_;
  std::uint64_t nextSerial_ = 1;
  void IndexTag(GameObject& go);
  void UnindexTag(GameObject& go);
  void Retag(GameObject& go, std::string tag);

  std::unique_ptr<ObjectPool> pool_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<GameObject>> templates_;
  std::vector<Component*> components_;  // in creation order; compacted at end of frame
  // Per step, the components whose type defines it, in creation order, and
  // the live ones among them. Most listed components sleep on hidden
  // objects; a frame walks only the live list. The live list is patched as
  // components come to life and go (RefreshLive), instead of being taken
  // again from the full list: with a pool of rounds shown and hidden every
  // frame, that is thousands of components read for a few changes. One that
  // goes stays listed and is skipped (its object is usually shown again
  // soon, a pooled round), until those gone are a quarter of the list.
  struct StepList {
    std::vector<Component*> all{};
    std::vector<Component*> live{};  // in creation order; while `kept`, every live one of `all` is in it
    unsigned bit = 0;              // its StepFlags bit, also in Component::listed_
    bool kept = false;             // false: to be taken again from `all`
    bool partial = false;          // taken from the middle of `all` while its step ran
    std::size_t gone = 0;          // entries of `live` that are no longer live
    std::size_t at = kIdle;        // while its step runs: the entry being called
    static constexpr std::size_t kIdle = static_cast<std::size_t>(-1);
  };
  // Their bits as StepFlags (engine/core/Registry.h) has them.
  StepList updates_{.bit = 1}, lateUpdates_{.bit = 2}, fixedUpdates_{.bit = 4}, onGUIs_{.bit = 8};
  std::uint64_t nextSeq_ = 1;
  template <class F>
  void RunStep(StepList& list, const char* step, F&& call);
  static void Take(StepList& list, std::uint64_t after);
  static void Drop(StepList& list);
  static void Sweep(StepList& list);
  void Listed(Component& c, bool live);
  std::vector<Component*> pendingStart_;
  std::uint64_t startsStamp_ = 0;  // scene shape at the last look with nothing left to start
  void QueueStart(Component& c);
  std::vector<std::unique_ptr<Invocation>> invokes_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<Pending> timedDestroy_;
  std::vector<Object*> destroyQueue_;
  bool compactNeeded_ = false;
  int loading_ = 0;
  std::uint64_t seq_ = 0;
  double now_ = 0;  // scaled time of the current frame
};

}  // namespace eng
