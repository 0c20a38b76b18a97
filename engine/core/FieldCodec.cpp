/*
 * Turns YAML nodes into field values and provides the helpers that the codec templates call. Each
 * reader checks the node's shape first and reports a mismatch through the context's Fail, which
 * throws, so the code after a check can rely on it. Composite values are built from the arithmetic
 * reader. References take a second path: DeferAt postpones them until the file's objects exist,
 * then ResolveOrFail and FindComponentOn look them up, and RemapComponent redirects them when a
 * tree is copied.
 */
#include "engine/core/FieldCodec.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <charconv>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {

void FieldCodec<Quaternion>::Read(const YAML::Node& n, Quaternion& out, LoadContext& ctx) {
  if (!n.IsSequence() || n.size() != 3)
    ctx.Fail(n, "expected Euler angles [x, y, z] in degrees, found " + detail::Describe(n));
  // Read into a local first, so a bad element leaves the field as it was.
  Vector3 deg;
  for (int i = 0; i < 3; ++i) FieldCodec<float>::Read(n[i], deg[i], ctx);
  out = Euler(deg);
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void FieldCodec<Color>::Read(const YAML::Node& n, Color& out, LoadContext& ctx) {
  if (n.IsScalar()) {
    const std::string& s = n.Scalar();
    // The length is checked before any indexing: 6 or 8 digits after the '#' form whole pairs, so
    // s[i + 1] stays inside the text and k inside ch.
    if (s.size() != 7 && s.size() != 9) ctx.Fail(n, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found '" + s + "'");
    if (s[0] != '#') ctx.Fail(n, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found '" + s + "'");
    // Alpha starts at 1 and keeps that value when only six digits are given.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) ctx.Fail(n, "'" + s + "' is not a hexadecimal colour");
      // For "#ff8000" the pairs give 255, 128 and 0, hence 1, about 0.502 and 0.
      ch[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return;
  }
  if (!n.IsSequence() || (n.size() != 3 && n.size() != 4))
    ctx.Fail(n, "expected a colour [r, g, b] or [r, g, b, a], found " + detail::Describe(n));
  Color c;
  FieldCodec<float>::Read(n[0], c.r, ctx);
  FieldCodec<float>::Read(n[1], c.g, ctx);
  FieldCodec<float>::Read(n[2], c.b, ctx);
  c.a = 1.f;
  if (n.size() == 4) FieldCodec<float>::Read(n[3], c.a, ctx);
  out = c;
}

void FieldCodec<Rect>::Read(const YAML::Node& n, Rect& out, LoadContext& ctx) {
  if (!n.IsSequence() || n.size() != 4)
    ctx.Fail(n, "expected a rectangle [x, y, width, height], found " + detail::Describe(n));
  Rect r;
  FieldCodec<float>::Read(n[0], r.x, ctx);
  FieldCodec<float>::Read(n[1], r.y, ctx);
  FieldCodec<float>::Read(n[2], r.width, ctx);
  FieldCodec<float>::Read(n[3], r.height, ctx);
  out = r;
}

namespace detail {

bool IsNull(const YAML::Node& n) { return n.IsNull(); }
const std::string& Scalar(const YAML::Node& n) { return n.Scalar(); }

// A null node is not a scalar and fails here, so a codec that allows an empty value must test
// IsNull first, as the one for strings does. The returned reference points into the node's own
// data.
const std::string& ScalarOrFail(const YAML::Node& n, const char* what, LoadContext& ctx) {
  if (!n.IsScalar()) ctx.Fail(n, std::string("expected ") + what + ", found " + Describe(n));
  return n.Scalar();
}

namespace {

// The plain decimal forms a scene writes for nearly every number ("1.5",
// "-0.25", "3e-2", "12"), read without the string stream yaml-cpp builds per
// value. Anything else (a sign '+', leading zeros, hexadecimal, ".inf",
// spaces, out of range) returns false and goes the stream's way, so that both
// paths accept exactly the same texts with the same values.
template <class T>
bool ReadPlainNumber(const std::string& s, T& out) {
  if (s.empty() || s.size() > 64) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // This filter also keeps out "inf" and "nan", which from_chars would accept.
    for (char c : s)
      if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
    if (s[0] == '+') return false;
  } else {
    const std::size_t first = s[0] == '-' ? 1 : 0;
    // Refuses a lone "-", "007" and "-0" but lets "0" through; from_chars would drop the leading
    // zeros and read 7.
    if (first == s.size() || (s[first] == '0' && s.size() > first + 1) || (first && s[first] == '0')) return false;
    for (std::size_t i = first; i < s.size(); ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    if (first && std::is_unsigned_v<T>) return false;
  }
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Text left over ("1-2" stops after the 1) or a value too large for T fails here, before out is
  // written, so the fallback starts from an untouched field.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}

}  // namespace

template <class T>
void ReadArithmetic(const YAML::Node& n, T& out, LoadContext& ctx) {
  if (!n.IsScalar()) ctx.Fail(n, "expected a number, found " + detail::Describe(n));
  if constexpr (std::is_same_v<T, bool>) {
    if (!YAML::convert<bool>::decode(n, out)) ctx.Fail(n, "expected true or false, found '" + n.Scalar() + "'");
  } else {
    // One-byte types skip the quick path and go straight to yaml-cpp's own conversion.
    if constexpr (std::is_floating_point_v<T> || sizeof(T) >= sizeof(short))
      if (ReadPlainNumber(n.Scalar(), out)) return;
    try {
      out = n.as<T>();
    } catch (const YAML::Exception&) {
      // The library's exception is turned into Fail, so that the error names the object and field.
      ctx.Fail(n, std::string("expected ") + (std::is_integral_v<T> ? "an integer" : "a number") + ", found '" +
                      n.Scalar() + "'");
    }
  }
}
// The template's body is visible only in this source file, so the codecs link against these
// instantiations; another arithmetic type needs its own line here.
template void ReadArithmetic(const YAML::Node&, bool&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, char&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, signed char&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, unsigned char&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, short&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, unsigned short&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, int&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, unsigned&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, long&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, unsigned long&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, long long&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, unsigned long long&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, float&, LoadContext&);
template void ReadArithmetic(const YAML::Node&, double&, LoadContext&);

// The caller's buffer must have room for count floats.
void ReadFloats(const YAML::Node& n, int count, float* out, LoadContext& ctx) {
  if (!n.IsSequence() || n.size() != std::size_t(count))
    ctx.Fail(n, "expected a list of " + std::to_string(count) + " numbers, found " + detail::Describe(n));
  for (int i = 0; i < count; ++i) ReadArithmetic(n[i], out[i], ctx);
}

void ReadList(const YAML::Node& n, LoadContext& ctx, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const YAML::Node&)>& each) {
  if (!n.IsSequence()) ctx.Fail(n, "expected a list, found " + detail::Describe(n));
  // Called once before the first element, also for an empty list, because elements may defer
  // writes to their own addresses.
  resize(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) each(i, n[i]);
}

void DeferAt(const YAML::Node& n, LoadContext& ctx, std::function<void(const YAML::Node&)> fn) {
  // Copying a node copies a handle, which keeps the data alive until the deferred call. Whatever
  // fn holds by reference, such as the field, must live that long too.
  ctx.Defer([n, fn = std::move(fn)] { fn(n); });
}

GameObject* ResolveOrFail(const YAML::Node& n, LoadContext& ctx) {
  if (!n.IsScalar()) ctx.Fail(n, "expected an object path, found " + Describe(n));
  const std::string& path = n.Scalar();
  if (GameObject* go = ctx.ResolvePath(path)) return go;
  // The prefix "prefab:" has 7 characters, so "prefab:Door" is reported as 'Door'.
  if (path.rfind("prefab:", 0) == 0) ctx.Fail(n, "no prefab '" + path.substr(7) + "'");
  ctx.Fail(n, "no object at '" + path + "'");
  throw LoadError("no object at '" + path + "'");  // Fail does not return
}

Component* FindComponentOn(GameObject* go, const std::type_info& t) {
  if (!go) return nullptr;
  // The transform is taken from the object directly, without a search through the component list.
  if (t == typeid(Transform)) return &go->transform();
  const Registry& reg = Registry::instance();
  const TypeInfo* wanted = reg.Find(std::type_index(t));
  for (const auto& c : go->components()) {
    if (!c || c->IsDestroyed()) continue;
    // With a registered type, derived components count as well; otherwise only a component of
    // exactly that type matches.
    if (wanted) {
      if (const TypeInfo* has = reg.Of(*c); has && has->IsA(*wanted)) return c.get();
    } else if (const Component& comp = *c; typeid(comp) == t) {
      return c.get();
    }
  }
  return nullptr;
}

Transform* TransformOf(GameObject* go) { return go ? &go->transform() : nullptr; }

Ref<GameObject> RefOf(GameObject* go) { return go ? go->ref() : Ref<GameObject>(); }

// Finds the counterpart of c on the copy of its owner; t is the field's declared type, which may
// be a base of c's own.
Component* RemapComponent(Component* c, const RemapFn& fn, const std::type_info& t) {
  if (!c) return nullptr;
  GameObject* owner = &c->gameObject();
  GameObject* mapped = fn(owner);
  if (!mapped) return nullptr;
  // The owner lies outside the copied tree, so the reference stays as it is.
  if (mapped == owner) return c;
  if (c == &owner->transform()) return &mapped->transform();
  // A copy carries its components in the original's order.
  const auto& from = owner->components();
  // Matching by position keeps apart several components of one type: the second of two equal ones
  // maps to the second on the copy, where a search by type would return the first.
  const auto& to = mapped->components();
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i].get() != c) continue;
    if (i < to.size() && to[i]) {
      const Component& copy = *to[i];
      if (typeid(copy) == typeid(*c)) return to[i].get();
    }
    break;
  }
  // Reached when the position holds nothing or another type; the first component that fits the
  // field is taken instead.
  return FindComponentOn(mapped, t);
}

std::string Describe(const YAML::Node& n) {
  // IsDefined comes first, since yaml-cpp throws when an invalid node is asked for its type.
  if (!n.IsDefined() || n.IsNull()) return "nothing";
  if (n.IsSequence()) return "a list";
  if (n.IsMap()) return "a map";
  return "'" + n.Scalar() + "'";
}

}  // namespace detail

}  // namespace eng
