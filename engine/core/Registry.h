#pragma once
// Reflection of component types: every field is set from a scene file by its
// own name, every method can be called by name (delayed calls, messages,
// button bindings). Register a component in its .cpp:
//
//   DH_COMPONENT(RayCastingForDetect) {
//     t.field("raycastObject", &RayCastingForDetect::raycastObject);
//     t.method("DropButton", &RayCastingForDetect::DropButton);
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

namespace eng {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const YAML::Node&, LoadContext&)> read;
  std::function<void(Component&, const RemapFn&)> remap;  // instantiate: refs into the copied tree
};

// The one argument a method takes, if any.
enum class ArgKind { None, String, Int, Float, Bool, Other };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::type_index argType = typeid(void);
  std::function<void(Component&, const std::any&)> call;  // throws std::bad_any_cast on a wrong argument
};

// Which per-frame steps a type defines; the world calls only those.
enum StepFlags : unsigned { kStepUpdate = 1, kStepLateUpdate = 2, kStepFixedUpdate = 4, kStepOnGUI = 8, kStepAll = 15 };

struct TypeInfo {
  std::string name;
  unsigned steps = kStepAll;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::shared_ptr<Component>()> create;                  // empty for abstract types
  std::function<std::shared_ptr<Component>(const Component&)> clone;  // copy for instantiate
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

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

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const YAML::Node& n, LoadContext& ctx) {
          FieldCodec<M>::Read(n, static_cast<T&>(c).*member, ctx);
        },
        [member](Component& c, const RemapFn& fn) { FieldCodec<M>::Remap(static_cast<T&>(c).*member, fn); }});
    return *this;
  }

  template <class C>
  TypeBuilder& method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back(MethodInfo{name, ArgKind::None, typeid(void),
                                       [fn](Component& c, const std::any&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  template <class C, class A>
  TypeBuilder& method(const char* name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back(MethodInfo{name, KindOf<Arg>(), typeid(Arg), [fn](Component& c, const std::any& a) {
                                         (static_cast<T&>(c).*fn)(std::any_cast<const Arg&>(a));
                                       }});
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
