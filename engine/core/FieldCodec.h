#pragma once
// How one field type is read from a scene file, and how references inside it
// follow an instantiated copy. Specialise FieldCodec<T> for a new field type.
//
// A scene file's node is only named here: the reads that look into it live in
// FieldCodec.cpp, so that yaml-cpp reaches no file outside the engine.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace YAML {
class Node;
}

namespace eng {

class GameObject;
class Component;
class Transform;
class LoadContext;

// Maps an object of the copied tree to its copy (or returns it unchanged).
using RemapFn = std::function<GameObject*(GameObject*)>;

// A scene file error: names file, line, object and field.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // `full` is the whole message; the parts say where, for tools that list them.
  LoadError(const std::string& full, std::string objectPath, std::string componentName, std::string fieldName,
            int atLine, std::string why)
      : std::runtime_error(full), object(std::move(objectPath)), component(std::move(componentName)),
        field(std::move(fieldName)), line(atLine), reason(std::move(why)) {}
  std::string object, component, field;
  int line = 0;
  std::string reason;  // empty when only the whole message is known
};

// Names of an enum's values, in order from 0. Declare with DH_ENUM.
template <class E>
struct EnumNames;

#define DH_ENUM(E, ...)                                          \
  template <>                                                    \
  struct eng::EnumNames<E> {                                     \
    static constexpr std::array<const char*, std::initializer_list<const char*>{__VA_ARGS__}.size()> names{__VA_ARGS__}; \
  }

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Throws LoadError naming file, line, object and field.
  [[noreturn]] virtual void Fail(const YAML::Node& at, const std::string& message) const = 0;
  // Finds an object of the file being loaded by path ("/Root/Child"), or a
  // prefab ("prefab:Name"); null when nothing is there.
  virtual GameObject* ResolvePath(const std::string& path) = 0;
  // Runs once every object of the file exists (references, bindings).
  virtual void Defer(std::function<void()> fn) = 0;
  // Content lookup by type and name; throws LoadError through Fail when missing.
  virtual std::string contentRoot() const = 0;
};

namespace detail {
GameObject* ResolveOrFail(const YAML::Node& n, LoadContext& ctx);
Component* FindComponentOn(GameObject* go, const std::type_info& t);
Transform* TransformOf(GameObject* go);
Ref<GameObject> RefOf(GameObject* go);
void RemapObjectRef(Ref<GameObject>& r, const RemapFn& fn);
Component* RemapComponent(Component* c, const RemapFn& fn, const std::type_info& t);
std::string Describe(const YAML::Node& n);
bool IsNull(const YAML::Node& n);
const std::string& Scalar(const YAML::Node& n);
// The node's text; otherwise fails with "expected <what>, found ...".
const std::string& ScalarOrFail(const YAML::Node& n, const char* what, LoadContext& ctx);
// A number or true/false; defined for every arithmetic type.
template <class T>
void ReadArithmetic(const YAML::Node& n, T& out, LoadContext& ctx);
// Exactly `count` numbers in a list.
void ReadFloats(const YAML::Node& n, int count, float* out, LoadContext& ctx);
// A list: `resize` gets its length, then `each` every element in order.
void ReadList(const YAML::Node& n, LoadContext& ctx, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const YAML::Node&)>& each);
// Runs `fn` on a copy of the node once every object of the file exists.
void DeferAt(const YAML::Node& n, LoadContext& ctx, std::function<void(const YAML::Node&)> fn);
}  // namespace detail

template <class T, class Enable = void>
struct FieldCodec;  // no codec: the field's type cannot be set from a scene

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(const YAML::Node& n, T& out, LoadContext& ctx) { detail::ReadArithmetic(n, out, ctx); }
  static void Remap(T&, const RemapFn&) {}
};

template <>
struct FieldCodec<std::string> {
  static void Read(const YAML::Node& n, std::string& out, LoadContext& ctx) {
    if (detail::IsNull(n)) { out.clear(); return; }
    out = detail::ScalarOrFail(n, "text", ctx);
  }
  static void Remap(std::string&, const RemapFn&) {}
};

template <int N>
struct VectorCodec {
  template <class V>
  static void Read(const YAML::Node& n, V& out, LoadContext& ctx) {
    float v[N];
    detail::ReadFloats(n, N, v, ctx);
    for (int i = 0; i < N; ++i) out[i] = v[i];
  }
};
template <>
struct FieldCodec<Vector2> : VectorCodec<2> { static void Remap(Vector2&, const RemapFn&) {} };
template <>
struct FieldCodec<Vector3> : VectorCodec<3> { static void Remap(Vector3&, const RemapFn&) {} };
template <>
struct FieldCodec<Vector4> : VectorCodec<4> { static void Remap(Vector4&, const RemapFn&) {} };

// A rotation is written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static void Read(const YAML::Node& n, Quaternion& out, LoadContext& ctx);
  static void Remap(Quaternion&, const RemapFn&) {}
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(const YAML::Node& n, Color& out, LoadContext& ctx);
  static void Remap(Color&, const RemapFn&) {}
};

template <>
struct FieldCodec<Rect> {
  static void Read(const YAML::Node& n, Rect& out, LoadContext& ctx);  // [x, y, width, height]
  static void Remap(Rect&, const RemapFn&) {}
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const YAML::Node& n, E& out, LoadContext& ctx) {
    const std::string& s = detail::ScalarOrFail(n, "an enum value", ctx);
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (s == names[i]) { out = static_cast<E>(i); return; }
    std::string all;
    for (auto* nm : names) all += std::string(all.empty() ? "" : ", ") + nm;
    ctx.Fail(n, "'" + s + "' is not one of: " + all);
  }
  static void Remap(E&, const RemapFn&) {}
};

// Object reference by path, resolved after the whole file exists.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(const YAML::Node& n, Ref<GameObject>& out, LoadContext& ctx) {
    if (detail::IsNull(n)) { out.reset(); return; }
    detail::DeferAt(n, ctx, [&out, &ctx](const YAML::Node& at) { out = detail::RefOf(detail::ResolveOrFail(at, ctx)); });
  }
  static void Remap(Ref<GameObject>& r, const RemapFn& fn) { detail::RemapObjectRef(r, fn); }
};

// Component reference: the path names an object, which must carry a component
// of the field's type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const YAML::Node& n, Ref<T>& out, LoadContext& ctx) {
    if (detail::IsNull(n)) { out.reset(); return; }
    detail::DeferAt(n, ctx, [&out, &ctx](const YAML::Node& at) {
      GameObject* go = detail::ResolveOrFail(at, ctx);
      Component* c = detail::FindComponentOn(go, typeid(T));
      T* t = dynamic_cast<T*>(c);
      if (!t) ctx.Fail(at, "object '" + detail::Scalar(at) + "' has no component of the field's type");
      out = Ref<T>(t);
    });
  }
  static void Remap(Ref<T>& r, const RemapFn& fn) {
    if (T* t = r.get()) r = Ref<T>(dynamic_cast<T*>(detail::RemapComponent(t, fn, typeid(T))));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const YAML::Node& n, std::vector<T>& out, LoadContext& ctx) {
    if (detail::IsNull(n)) { out.clear(); return; }
    detail::ReadList(
        n, ctx,
        [&out](std::size_t size) {
          out.clear();
          out.resize(size);  // sized before deferred reads take element addresses
        },
        [&out, &ctx](std::size_t i, const YAML::Node& e) { FieldCodec<T>::Read(e, out[i], ctx); });
  }
  static void Remap(std::vector<T>& v, const RemapFn& fn) {
    for (auto& e : v) FieldCodec<T>::Remap(e, fn);
  }
};

}  // namespace eng
