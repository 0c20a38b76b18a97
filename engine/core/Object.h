#pragma once
#include <memory>
#include <string>

namespace eng {

// Base of everything the engine owns and hands out by weak handle.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() : instanceId_(NextInstanceId()) {}
  // A copy is an object of its own: it gets its own instance number.
  Object(const Object& o) : std::enable_shared_from_this<Object>(), destroyed_(o.destroyed_), instanceId_(NextInstanceId()) {}
  Object& operator=(const Object& o) {
    destroyed_ = o.destroyed_;
    return *this;
  }
  virtual ~Object() = default;
  bool IsDestroyed() const { return destroyed_; }
  // A number no other object of this run has had; for names of objects made
  // on behalf of others ("... for 12").
  int GetInstanceID() const { return instanceId_; }

 protected:
  friend class World;
  bool destroyed_ = false;

 private:
  static int NextInstanceId() {
    static int next = 0;
    return ++next;
  }
  int instanceId_;
};

}  // namespace eng
