#pragma once
// A scene object: name, tag, layer, active flag, a transform, components.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Structure.h"
#include "engine/core/Transform.h"

namespace eng {

class World;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  // A new tag counts as a change of the scene's shape: lookups by tag kept
  // between frames (the main camera) are renewed by it.
  void SetTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Showing or hiding an object that already has that state costs nothing.
  void SetActive(bool active);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::shared_ptr<Component> c) { Component* raw = c.get(); Attach(std::move(c)); return raw; }
  Component* AddComponentByName(std::string_view typeName);  // nullptr for an unknown type

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Sends a named message to every component whose type has a method of that
  // name; returns how many received it.
  int SendMessage(const std::string& method, const std::any& arg = {});
  int BroadcastMessage(const std::string& method, const std::any& arg = {});  // this and all below

  bool dontDestroyOnLoad() const { return persistent_; }
  World* world() const { return world_; }
  Ref<GameObject> ref() { return Ref<GameObject>(this); }
  std::string path() const;  // "/Root/Child/Grandchild"

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void Attach(std::shared_ptr<Component> c);
  void UpdateActiveInHierarchy(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool isTemplate_ = false;  // prefab store: never updated, never shown
  bool tagIndexed_ = false;  // listed in the world's index by tag (scene objects only)
  std::uint64_t serial_ = 0;  // creation order among the scene's objects
  World* world_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (auto* c = GetComponent<T>()) return c;
  for (Transform* ch : transform_->children())
    if (auto* c = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (includeInactive || activeInHierarchy_)
    for (auto* c : GetComponents<T>()) out.push_back(c);
  for (Transform* ch : transform_->children())
    for (auto* c : ch->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace eng
