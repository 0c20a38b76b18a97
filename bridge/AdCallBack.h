#pragma once
// What a component hands the bridge when it asks for a rewarded video: run
// when the host reports the video as watched.
//
// Copies of one callback are the same callback (RemoveEvent finds it by that).
// The bridge outlives every scene, so a callback that touches a component
// should be made with that component as its owner: once the owner is
// destroyed the callback counts as empty instead of touching freed memory.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdCallBack {
 public:
  AdCallBack() = default;
  AdCallBack(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, AdCallBack> && std::is_invocable_r_v<void, F&>)
  AdCallBack(F&& f) : fn_(std::make_shared<const std::function<void()>>(std::forward<F>(f))) {}
  template <class F>
    requires std::is_invocable_r_v<void, F&>
  AdCallBack(eng::Component* owner, F&& f)
      : fn_(std::make_shared<const std::function<void()>>(std::forward<F>(f))), owner_(owner), owned_(true) {}

  // Empty: nothing given, an empty function, or an owner that is gone.
  explicit operator bool() const { return fn_ && *fn_ && (!owned_ || owner_); }
  void operator()() const {
    if (*this) (*fn_)();
  }
  bool operator==(const AdCallBack& o) const { return fn_ == o.fn_; }

 private:
  std::shared_ptr<const std::function<void()>> fn_;
  eng::Ref<eng::Component> owner_;
  bool owned_ = false;
};
