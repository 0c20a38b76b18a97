#pragma once
// Timed routines as C++20 coroutines. A routine runs beside the per-frame step
// and suspends with:
//   co_await eng::WaitForSeconds{2.f};          // scaled time: held while time scale is 0
//   co_await eng::WaitForSecondsRealtime{1.f};  // unscaled time
//   co_await eng::NextFrame{};
//   co_await eng::WaitUntil{[&] { return done; }};
// Start one with Component::StartCoroutine(MyRoutine()).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

struct WaitForSeconds { float seconds; };
struct WaitForSecondsRealtime { float seconds; };
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };

class Routine {
 public:
  enum class WaitKind { None, Frame, Scaled, Realtime, Until };

  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;  // absolute time in the clock of `kind`
    float seconds = 0;
    std::function<bool()> condition;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitForSeconds w) { kind = WaitKind::Scaled; seconds = w.seconds; return {}; }
    Awaiter await_transform(WaitForSecondsRealtime w) { kind = WaitKind::Realtime; seconds = w.seconds; return {}; }
    Awaiter await_transform(NextFrame) { kind = WaitKind::Frame; return {}; }
    Awaiter await_transform(WaitUntil w) { kind = WaitKind::Until; condition = std::move(w.condition); return {}; }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  std::coroutine_handle<promise_type> handle() const { return h_; }

 private:
  void destroy() { if (h_) { h_.destroy(); h_ = {}; } }
  std::coroutine_handle<promise_type> h_;
};

// Identifies a started routine so that it can be stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
  bool running() const { auto a = alive_.lock(); return a && *a; }
  const std::weak_ptr<bool>& token() const { return alive_; }
 private:
  std::weak_ptr<bool> alive_;
};

}  // namespace eng
