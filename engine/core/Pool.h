#pragma once
// Object Pool: copies of a template object kept hidden for reuse, so that
// things spawned and removed many times a second (projectiles, flashes, cases)
// cost a show and a hide instead of a copy and a destruction.
//
// A spawned copy is shown at the given pose; taken back, it is hidden and put
// at the root, ready for the next Spawn of the same template. A copy comes back
// through OnDisable and OnEnable, never a second Awake or Start, so a pooled
// component resets its per-life state in OnEnable. Copies belong to the scene:
// a scene load removes them and the pool forgets them.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class World;

class ObjectPool {
 public:
  explicit ObjectPool(World& world) : world_(world) {}

  // A shown copy of `original` at the pose (world space), under `parent` if
  // given: a hidden one if the pool has one, else a new copy.
  GameObject* Spawn(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Takes a copy back now (hidden at once); an object the pool did not make is
  // destroyed instead. Taking back a copy twice does nothing the second time.
  void Despawn(GameObject* go);
  // The same after `delay` seconds of scaled time. A copy taken back and spawned
  // again in between keeps its new life: the old timer no longer applies.
  void Despawn(GameObject* go, float delay);
  bool IsPooled(const GameObject* go) const;

  // Called by the world: at the end of each frame, and on a scene load.
  void ReturnDue(double scaledTime);
  void Clear();

  std::size_t hiddenCount() const;  // copies waiting for reuse
  std::size_t shownCount() const { return members_.size() - hiddenCount(); }

 private:
  struct Member {
    Ref<GameObject> self;
    const GameObject* original = nullptr;
    std::uint32_t life = 0;  // bumped by each spawn; a timer names the life it was set in
    bool hidden = false;
  };
  struct Due {
    double at;
    Ref<GameObject> go;
    std::uint32_t life;
  };
  struct Bin {
    Ref<GameObject> original;
    std::vector<Ref<GameObject>> hidden;
  };
  World& world_;
  Ref<GameObject> holder_;  // hidden root that new copies are made under
  std::unordered_map<const GameObject*, Bin> bins_;
  std::unordered_map<const GameObject*, Member> members_;
  std::vector<Due> due_;  // a min-heap on `at`
  double now_ = 0;
};

// The current engine's pool.
ObjectPool& Pool();

}  // namespace eng
