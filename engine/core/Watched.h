#pragma once
// A component field that says when it changes. It reads as its value; an
// assignment of a different value bumps its domain's stamp (one number per
// engine module that keeps work between frames), so the module can tell at a
// glance whether any such field changed since it last looked. Assigning the
// value it already has changes nothing. A whole value is assigned at once:
// `image->color = c`; members are read through get() or `->`.
// Scene files set these fields as plain values.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/Content.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Structure.h"

namespace eng {


// Bumps the domain's stamp for a change of `field`, telling the domain which
// field it was where it wants to know.
template <class Domain>
void BumpStamp(const void* field) {
  if constexpr (requires { Domain::Changed(field); }) Domain::Changed(field);
  else ++Domain::stamp;
}

template <class T, class Domain>
class Watched {
 public:
  Watched() = default;
  Watched(const T& v) : v_(v) {}  // NOLINT: initialised as its value
  // A copy belongs to a new component, which changes the scene's shape anyway.
  Watched(const Watched&) = default;

  Watched& operator=(const T& v) {
    if (!(v_ == v)) {
      v_ = v;
      BumpStamp<Domain>(this);
    }
    return *this;
  }
  Watched& operator=(const Watched& o) { return *this = o.v_; }
  // Anything the value itself takes ("text" for a string, say).
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, Watched> &&
             std::is_constructible_v<T, U &&>)
  Watched& operator=(U&& u) {
    return *this = T(std::forward<U>(u));
  }

  const T& get() const { return v_; }
  operator const T&() const { return v_; }  // NOLINT: reads as its value
  const T* operator->() const { return &v_; }

  template <class U>
  friend bool operator==(const Watched& a, const U& b) {
    return a.v_ == b;
  }
  friend bool operator==(const Watched& a, const Watched& b) { return a.v_ == b.v_; }

 private:
  friend struct FieldCodec<Watched>;
  T v_{};
};

// A picture or other content reference keeps the reading side of Asset.
template <class T, class Domain>
class Watched<Asset<T>, Domain> {
 public:
  Watched() = default;
  Watched(const Asset<T>& v) : v_(v) {}  // NOLINT
  Watched(const Watched&) = default;
  Watched& operator=(const Asset<T>& v) {
    if (v_.ptr != v.ptr || v_.name != v.name) {
      v_ = v;
      BumpStamp<Domain>(this);
    }
    return *this;
  }
  Watched& operator=(const Watched& o) { return *this = o.v_; }

  const Asset<T>& asset() const { return v_; }
  const std::string& name() const { return v_.name; }
  T* get() const { return v_.ptr.get(); }
  T* operator->() const { return v_.ptr.get(); }
  explicit operator bool() const { return static_cast<bool>(v_.ptr); }

 private:
  friend struct FieldCodec<Watched>;
  Asset<T> v_;
};

template <class T, class Domain>
struct FieldCodec<Watched<T, Domain>> {
  static void Read(const YAML::Node& n, Watched<T, Domain>& out, LoadContext& ctx) {
    FieldCodec<T>::Read(n, out.v_, ctx);
    BumpStamp<Domain>(nullptr);
  }
  static void Remap(Watched<T, Domain>& w, const RemapFn& fn) { FieldCodec<T>::Remap(w.v_, fn); }
};

}  // namespace eng
