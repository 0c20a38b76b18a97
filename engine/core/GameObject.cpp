/*
 * Attaches components to an object, finds them by registered type name, changes its tag and active
 * state, and delivers messages to methods by name. Changes to components, tag or active state are
 * announced through structure::Changed, and an object in a world passes them on to that world.
 * Messages reach the object's own components first and then, for a broadcast, its children.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Structure.h"
#include "engine/core/World.h"

namespace eng {

const std::vector<std::shared_ptr<Component>>& detail::ComponentsOf(const GameObject* go) { return go->components(); }

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  c->transform_ = transform_;
  // Owner, transform and type are set before the world hears of the component. A null type leaves
  // it out of lookups by name and of messages.
  c->type_ = Registry::instance().Of(*c);
  components_.push_back(c);
  structure::Changed();
  if (world_) world_->OnComponentAdded(*c);
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  const TypeInfo* t = Registry::instance().Find(typeName);
  if (!t || !t->create) return nullptr;
  // An object has one transform, so asking for another returns the existing one.
  if (t->type == std::type_index(typeid(Transform))) return transform_;
  return AddComponent(t->create());
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  const TypeInfo* want = Registry::instance().Find(typeName);
  if (!want) return nullptr;
  for (auto& c : components_)
    if (!c->IsDestroyed() && c->typeInfo() && c->typeInfo()->IsA(*want)) return c.get();
  return nullptr;
}

void GameObject::SetTag(std::string t) {
  if (t == tag_) return;
  // The world gets the new tag while the object still carries the old one.
  if (world_) world_->OnTagChanged(*this, std::move(t));
  else tag_ = std::move(t);
  structure::Changed();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  structure::Changed();
  // A root counts as having an active parent. Under an inactive parent, SetActive(true) sets
  // activeSelf_ but passes on false.
  bool parentActive = transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy() : true;
  if (world_) world_->OnActiveChanged(*this, parentActive && active);
  else activeInHierarchy_ = parentActive && active;
}

int GameObject::SendMessage(const std::string& method, const std::any& arg) {
  if (!activeInHierarchy_ || IsDestroyed()) return 0;
  int n = 0;
  // A receiver may add components or destroy this object at once: hold this
  // object and the receivers until the message has gone round.
  auto self = shared_from_this();
  auto receivers = components_;
  for (auto& holder : receivers) {
    Component* c = holder.get();
    // Tested again for each receiver, because an earlier one may have destroyed or deactivated
    // this object.
    if (c->IsDestroyed() || !c->typeInfo() || IsDestroyed() || !activeInHierarchy_) continue;
    const MethodInfo* m = c->typeInfo()->FindMethod(method);
    if (!m) continue;
    // A wrong argument type is reported and skipped, so the other receivers still get the message
    // and n counts only calls made.
    if (m->arg != ArgKind::None && (!arg.has_value() || std::type_index(arg.type()) != m->argType)) {
      Engine::current().ReportError("message '" + method + "' to '" + name_ + "': " + c->typeInfo()->name +
                                    " expects another argument type");
      continue;
    }
    m->call(*c, arg);
    ++n;
  }
  return n;
}

int GameObject::BroadcastMessage(const std::string& method, const std::any& arg) {
  int n = SendMessage(method, arg);
  auto kids = transform_->children();  // a receiver may re-parent
  for (Transform* t : kids) n += t->gameObject().BroadcastMessage(method, arg);
  return n;
}

std::string GameObject::path() const {
  std::string p = "/" + name_;
  // Builds the path from the leaf upwards: "/Slot", then "/Panel/Slot", then "/Canvas/Panel/Slot".
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p = "/" + t->gameObject().name() + p;
  return p;
}

}  // namespace eng
