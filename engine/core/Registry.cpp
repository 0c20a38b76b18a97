/*
 * Keeps the table of component types that registration fills and that lookups read by name or by
 * C++ type. Both maps lead to the same TypeInfo: the name map owns it, the type map only points at
 * it. Field and method searches start at the type itself and climb through its bases, going back
 * to the registry for each step.
 */
#include "engine/core/Registry.h"

#include <stdexcept>

namespace eng {

// Built on first use, so registrations made by static initializers find it ready whichever source
// file runs first.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

TypeInfo& Registry::Add(std::string name, std::type_index t) {
  auto& slot = byName_[name];
  if (slot) throw std::logic_error("component type registered twice: " + name);
  slot = std::make_unique<TypeInfo>();
  slot->name = std::move(name);
  slot->type = t;
  byType_[t] = slot.get();
  return *slot;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Of(const Component& c) const { return Find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

const TypeInfo* TypeInfo::base() const {
  if (baseType == std::type_index(typeid(void))) return nullptr;
  return Registry::instance().Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // Own fields come first, so a field here hides one of the same name in a base.
  for (auto& f : fields)
    if (f.name == n) return &f;
  auto* b = base();
  return b ? b->FindField(n) : nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  auto* b = base();
  return b ? b->FindMethod(n) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

}  // namespace eng
