#pragma once
// Weak handle to a scene object or component. It reads as empty once its target
// is destroyed, so a component may keep one across frames; a raw pointer taken
// from it is valid only until the end of the current frame.
#include <memory>
#include <type_traits>

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.weak()), raw_(o.weak().expired() ? nullptr : o.raw_) {}
  // From a live raw pointer of an engine-owned object (enable_shared_from_this).
  explicit Ref(T* raw) {
    if (raw) p_ = std::static_pointer_cast<T>(raw->shared_from_this()), raw_ = raw;
  }

  // Empty once the target is destroyed, even while a frame still holds it.
  // The engine is single-threaded: while the control block counts an owner
  // the object is alive, so the pointer kept beside the weak one is good and
  // no owning handle (two atomic updates) has to be made per look.
  T* get() const { return raw_ && !p_.expired() && !raw_->IsDestroyed() ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() { p_.reset(), raw_ = nullptr; }
  const std::weak_ptr<T>& weak() const { return p_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<T> p_;
  T* raw_ = nullptr;  // what p_ points at; read only while p_ has not expired
};

}  // namespace eng
