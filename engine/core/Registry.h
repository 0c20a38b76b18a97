#pragma once
// Reflection of component types: every field is set from a scene file by its
// own name, every method can be called by name (delayed calls, messages,
// button bindings). Register a component in its .cpp:
//
//   DH_COMPONENT(Magnet) {
//     t.field("pickPoint", &Magnet::pickPoint);
//     t.method("Release", &Magnet::Release);
//   }
//
// A type that derives from another registered component names it with
// t.base<Base>() so that the base's fields and methods are found too.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Requirements.h"

namespace eng {

struct Event;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const YAML::Node&, LoadContext&)> read;
  std::function<void(Component&, const RemapFn&)> remap;  // instantiate: refs into the copied tree
  std::function<FieldShape(const Component&)> shape;       // what it holds, for the scene check
  std::function<const Event*(const Component&)> event;     // the field itself when it is a binding list
  FieldNeed need;
};

// The one argument a method takes, if any.
enum class ArgKind { None, String, Int, Float, Bool, Other };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::type_index argType = typeid(void);
  std::function<void(Component&, const std::any&)> call;  // throws std::bad_any_cast on a wrong argument
  bool mustBeBound = false;  // some button or slider of the scene calls it on each such component
};

// Which per-frame steps a type defines; the world calls only those.
enum StepFlags : unsigned { kStepUpdate = 1, kStepLateUpdate = 2, kStepFixedUpdate = 4, kStepOnGUI = 8, kStepAll = 15 };

// Which physics handlers a type defines, bit 1 << n for OnCollisionEnter,
// Stay, Exit, OnTriggerEnter, Stay, Exit (n = 0..5); physics calls only those.
inline constexpr unsigned kHandlersAll = 63;

struct TypeInfo {
  std::string name;
  unsigned steps = kStepAll;
  unsigned handlers = kHandlersAll;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::shared_ptr<Component>()> create;                  // empty for abstract types
  std::function<std::shared_ptr<Component>(const Component&)> clone;  // copy for instantiate
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  SceneNeeds needs;

  const TypeInfo* base() const;
  const FieldInfo* FindField(std::string_view n) const;    // searches bases too
  const MethodInfo* FindMethod(std::string_view n) const;  // searches bases too
  bool IsA(const TypeInfo& other) const;
  template <class F>
  void ForEachField(F&& f) const {
    if (auto* b = base()) b->ForEachField(f);
    for (auto& fi : fields) f(fi);
  }
};

class Registry {
 public:
  static Registry& instance();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index t) const;
  // Registered type of a live component (its most derived registered class).
  const TypeInfo* Of(const Component& c) const;
  std::vector<const TypeInfo*> All() const;

  template <class T, class F>
  static bool Register(const char* name, F&& reflect);

  TypeInfo& Add(std::string name, std::type_index t);

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Rules on one declared field; the vector behind `info` may grow, so it is
// reached by index.
template <class M>
class FieldRule {
 public:
  FieldRule(TypeInfo& info, std::size_t index) : info_(info), index_(index) {}
  // A list that must hold exactly n entries.
  FieldRule& length(std::size_t n) {
    static_assert(detail::kIsList<M>, "length() is for list fields");
    need().exactLength = n;
    return *this;
  }
  // A list that must hold at least n entries.
  FieldRule& atLeast(std::size_t n) {
    static_assert(detail::kIsList<M>, "atLeast() is for list fields");
    need().minLength = n;
    return *this;
  }
  // Every entry of a list names something.
  FieldRule& allSet() {
    static_assert(detail::kIsList<M>, "allSet() is for list fields");
    need().entriesSet = true;
    return *this;
  }
  // A reference, content name or text that must not be left empty.
  FieldRule& required() {
    static_assert(!detail::kIsList<M>, "required() is for single fields; use atLeast() on lists");
    need().mustBeSet = true;
    return *this;
  }

 private:
  FieldNeed& need() { return info_.fields[index_].need; }
  TypeInfo& info_;
  std::size_t index_;
};

class MethodRule {
 public:
  MethodRule(TypeInfo& info, std::size_t index) : info_(info), index_(index) {}
  // A handler that a button or slider of the scene must call on every
  // component of this type.
  MethodRule& bound() {
    info_.methods[index_].mustBeBound = true;
    return *this;
  }

 private:
  TypeInfo& info_;
  std::size_t index_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  FieldRule<M> field(const char* name, M T::*member) {
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const YAML::Node& n, LoadContext& ctx) {
          FieldCodec<M>::Read(n, static_cast<T&>(c).*member, ctx);
        },
        [member](Component& c, const RemapFn& fn) { FieldCodec<M>::Remap(static_cast<T&>(c).*member, fn); },
        [member](const Component& c) { return detail::ShapeOf<M>::Of(static_cast<const T&>(c).*member); },
        [member](const Component& c) -> const Event* {
          if constexpr (std::is_same_v<M, Event>) {
            return &(static_cast<const T&>(c).*member);
          } else {
            (void)member;  // read only for event fields
            return nullptr;
          }
        },
        {}});
    return FieldRule<M>(info_, info_.fields.size() - 1);
  }

  template <class C>
  MethodRule method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back(MethodInfo{name, ArgKind::None, typeid(void),
                                       [fn](Component& c, const std::any&) { (static_cast<T&>(c).*fn)(); }});
    return MethodRule(info_, info_.methods.size() - 1);
  }

  template <class C, class A>
  MethodRule method(const char* name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back(MethodInfo{name, KindOf<Arg>(), typeid(Arg), [fn](Component& c, const std::any& a) {
                                         (static_cast<T&>(c).*fn)(std::any_cast<const Arg&>(a));
                                       }});
    return MethodRule(info_, info_.methods.size() - 1);
  }

  // Some object of the scene carries this tag.
  TypeBuilder& needsTag(std::string tag) {
    info_.needs.tags.push_back(std::move(tag));
    return *this;
  }
  // Some object of the scene has this name (or this path, when it starts with "/"):
  // the component looks it up by name.
  TypeBuilder& needsName(std::string name) {
    info_.needs.names.push_back(std::move(name));
    return *this;
  }
  // Some object of the scene carries a component of type C: the component
  // finds it by type.
  template <class C>
  TypeBuilder& needsInScene(std::string what) {
    info_.needs.types.push_back(
        TypeNeed{std::move(what), [](const GameObject& g) { return g.GetComponent<C>() != nullptr; }});
    return *this;
  }
  // The component's own object carries a component of type C for which
  // `pred` holds ("a trigger collider", "a body").
  template <class C, class P>
  TypeBuilder& needsOnObject(std::string what, P pred) {
    info_.needs.onObject.push_back(ObjectNeed{std::move(what), [pred](const Component& self) {
                                                for (C* c : self.gameObject().GetComponents<C>())
                                                  if (pred(*c)) return true;
                                                return false;
                                              }});
    return *this;
  }
  template <class C>
  TypeBuilder& needsOnObject(std::string what) {
    return needsOnObject<C>(std::move(what), [](const C&) { return true; });
  }
  // The component's own object passes `pred` (its tag, its name).
  template <class P>
  TypeBuilder& needsOwn(std::string what, P pred) {
    info_.needs.onObject.push_back(
        ObjectNeed{std::move(what), [pred](const Component& self) { return pred(self.gameObject()); }});
    return *this;
  }

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }

 private:
  template <class A>
  static ArgKind KindOf() {
    if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
    else return ArgKind::Other;
  }
  TypeInfo& info_;
};

template <class T, class F>
bool Registry::Register(const char* name, F&& reflect) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = instance().Add(name, typeid(T));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
  if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
    info.clone = [](const Component& c) {
      return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(c)));
    };
  info.steps = (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)> ? kStepUpdate : 0u) |
               (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)> ? kStepLateUpdate : 0u) |
               (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)> ? kStepFixedUpdate : 0u) |
               (!std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)> ? kStepOnGUI : 0u);
  info.handlers =
      (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&Component::OnCollisionEnter)> ? 1u : 0u) |
      (!std::is_same_v<decltype(&T::OnCollisionStay), decltype(&Component::OnCollisionStay)> ? 2u : 0u) |
      (!std::is_same_v<decltype(&T::OnCollisionExit), decltype(&Component::OnCollisionExit)> ? 4u : 0u) |
      (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)> ? 8u : 0u) |
      (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)> ? 16u : 0u) |
      (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)> ? 32u : 0u);
  TypeBuilder<T> b(info);
  reflect(b);
  return true;
}

}  // namespace eng

#define DH_REFLECT_CAT2(a, b) a##b
#define DH_REFLECT_CAT(a, b) DH_REFLECT_CAT2(a, b)
// Registers a component type under its class name; the block that follows
// declares its fields and methods through `t`.
#define DH_COMPONENT(Type)                                                          \
  static void DH_REFLECT_CAT(dh_reflect_, Type)(::eng::TypeBuilder<Type> & t);      \
  [[maybe_unused]] static const bool DH_REFLECT_CAT(dh_registered_, Type) =        \
      ::eng::Registry::Register<Type>(#Type, &DH_REFLECT_CAT(dh_reflect_, Type));   \
  static void DH_REFLECT_CAT(dh_reflect_, Type)([[maybe_unused]] ::eng::TypeBuilder<Type> & t)
