#pragma once
#include <memory>
#include <string>

namespace eng {

// Base of everything the engine owns and hands out by weak handle.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  bool IsDestroyed() const { return destroyed_; }

 protected:
  friend class World;
  bool destroyed_ = false;
};

}  // namespace eng
