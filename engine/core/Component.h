#pragma once
// Behaviour attached to a scene object. The engine calls the virtual steps in
// the frame order written in engine/README.md.
#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
struct Collision;
class Collider;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  // Copying (instantiating a template) copies the fields but none of the
  // engine's bookkeeping: the copy is a fresh, unstarted component.
  Component(const Component& o) : Object(), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Lifecycle, called by the engine.
  virtual void Awake() {}        // once, when its object is first active
  virtual void OnEnable() {}     // whenever it becomes enabled and its object active
  virtual void Start() {}        // once, before its first Update
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}  // once per physics step
  virtual void OnGUI() {}        // immediate-mode interface, once per drawn frame
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics events, per fixed step.
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Delayed calls by method name, in scaled time. An unknown name is reported
  // as an error naming the component's type and the method.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float interval);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  // Timed routines; they stop when the component is destroyed or its object
  // becomes inactive.
  RoutineHandle StartCoroutine(Routine r);
  void StopCoroutine(const RoutineHandle& h);
  void StopAllCoroutines();

  // Call a registered method of this component's type by name.
  bool CallMethod(const std::string& method, const std::any& arg = {});

  const TypeInfo* typeInfo() const;
  // Engine-internal: the physics handlers its type defines (TypeInfo::handlers), kept at hand.
  unsigned physicsHandlers() const {
    if (handlers_ == kHandlersUnknown) handlers_ = LookUpHandlers();
    return handlers_;
  }

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, fixed for life: read without the object
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool live_ = false;           // takes part in the frame: started, enabled, on an active object
  static constexpr unsigned char kHandlersUnknown = 0xff;
  mutable unsigned char handlers_ = kHandlersUnknown;
  unsigned char LookUpHandlers() const;
  unsigned char steps_ = 0;   // the frame steps its type defines (StepFlags)
  unsigned char listed_ = 0;  // the steps whose live list holds it (World::StepList)
  // In the first cache line, with the flags and the table of calls: what
  // a frame step reads of each component it calls.
  std::uint64_t seq_ = 0;       // order of addition to its world: the order of every step
  const TypeInfo* type_ = nullptr;
};

namespace detail {
// The components of an object, for the template below (which must not need
// GameObject's full definition, so that any component header can use it).
const std::vector<std::shared_ptr<Component>>& ComponentsOf(const GameObject* go);

// `c` as a T, or null: dynamic_cast's answer. Lookups by type run every
// frame and a failed dynamic_cast walks the whole class tree, so for a T
// derived from Component the answer is remembered per dynamic type, in a
// small table per T (one word a slot: the type's identity, its low bit the
// answer), and the pointer then taken by a static_cast.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T> && requires(Component* p) { static_cast<T*>(p); }) {
    static std::atomic<std::uintptr_t> memo[32];
    const std::type_info& type = typeid(*c);
    const auto key = reinterpret_cast<std::uintptr_t>(&type);
    std::atomic<std::uintptr_t>& slot = memo[(key >> 4) % 32];
    const std::uintptr_t seen = slot.load(std::memory_order_relaxed);
    if ((seen & ~std::uintptr_t(1)) == key) return (seen & 1) ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    slot.store(key | (t ? 1 : 0), std::memory_order_relaxed);
    return t;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
  if (!owner_) return nullptr;
  for (auto& c : detail::ComponentsOf(owner_))
    if (!c->IsDestroyed())
      if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  return nullptr;
}

}  // namespace eng
