#pragma once
// The class-wide pointer lock: locked hides the pointer and holds it in the
// window; the flag reads back what was last written.
class MouseLock {
 public:
  static bool MouseLocked() { return locked_; }
  static void MouseLocked(bool locked);

 private:
  static inline bool locked_ = false;
};
