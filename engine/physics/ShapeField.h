#pragma once
// A collider's shape field (center, size, radius, height, direction,
// isTrigger). It reads as its value; every assignment bumps one stamp, so the
// physics module skips looking at the fields of every collider while the stamp
// is unchanged. A whole value is assigned at once: `box->size = {1, 2, 1}`
// (one component of a vector reads as `size.y` but is not written alone).
// Scene files set these fields as plain values.
#include <cstdint>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace eng {

namespace detail {
inline std::uint64_t shapeFieldStamp = 1;
}  // namespace detail

// Bumped by every assignment to any collider's shape field.
inline std::uint64_t ShapeFieldStamp() { return detail::shapeFieldStamp; }

// Arithmetic and comparison as on the value, for expressions like `size * scale`.
template <class Self>
struct ShapeFieldOps {
  template <class U>
  friend auto operator*(const Self& a, const U& b) { return a.get() * b; }
  template <class U>
  friend auto operator*(const U& a, const Self& b) { return a * b.get(); }
  friend auto operator*(const Self& a, const Self& b) { return a.get() * b.get(); }
  template <class U>
  friend auto operator/(const Self& a, const U& b) { return a.get() / b; }
  template <class U>
  friend auto operator+(const Self& a, const U& b) { return a.get() + b; }
  template <class U>
  friend auto operator+(const U& a, const Self& b) { return a + b.get(); }
  template <class U>
  friend auto operator-(const Self& a, const U& b) { return a.get() - b; }
  template <class U>
  friend auto operator-(const U& a, const Self& b) { return a - b.get(); }
  friend auto operator-(const Self& a) { return -a.get(); }
  template <class U>
  friend auto operator==(const Self& a, const U& b) { return a.get() == b; }
  friend bool operator==(const Self& a, const Self& b) { return a.get() == b.get(); }
};

template <class T>
class ShapeField : public ShapeFieldOps<ShapeField<T>> {
 public:
  ShapeField() = default;
  ShapeField(const T& v) : v_(v) {}  // NOLINT: reads and initialises as its value
  // A copy is no edit: a copied collider enters the world afresh.
  ShapeField(const ShapeField&) = default;
  ShapeField& operator=(const T& v) {
    v_ = v;
    ++detail::shapeFieldStamp;
    return *this;
  }
  ShapeField& operator=(const ShapeField& o) { return *this = o.v_; }

  const T& get() const { return v_; }
  operator const T&() const { return v_; }  // NOLINT

 private:
  T v_{};
};

template <>
class ShapeField<Vector3> : public ShapeFieldOps<ShapeField<Vector3>> {
 public:
  // One component, for reading.
  class Coord {
   public:
    Coord() = default;
    Coord(const Coord&) = default;
    Coord& operator=(const Coord&) = delete;
    operator float() const { return v_; }  // NOLINT

   private:
    friend class ShapeField;
    Coord& operator=(float v) {
      v_ = v;
      return *this;
    }
    float v_ = 0;
  };
  Coord x, y, z;

  ShapeField() = default;
  ShapeField(const Vector3& v) { Set(v); }  // NOLINT
  ShapeField(const ShapeField&) = default;
  ShapeField& operator=(const Vector3& v) {
    Set(v);
    ++detail::shapeFieldStamp;
    return *this;
  }
  ShapeField& operator=(const ShapeField& o) { return *this = o.get(); }

  Vector3 get() const { return {x.v_, y.v_, z.v_}; }
  operator Vector3() const { return get(); }  // NOLINT

 private:
  void Set(const Vector3& v) { x = v.x, y = v.y, z = v.z; }
};

template <class T>
struct FieldCodec<ShapeField<T>> {
  static void Read(const YAML::Node& n, ShapeField<T>& out, LoadContext& ctx) {
    T v = out.get();
    FieldCodec<T>::Read(n, v, ctx);
    out = v;
  }
  static void Remap(ShapeField<T>&, const RemapFn&) {}
};

}  // namespace eng
