#pragma once
// The bridge to the application that hosts the game (the Android activity on a
// phone, a stand-in on the desktop). Game code sees only these types: a class
// by name, an opaque object handle, calls by method name with string
// arguments, and messages back addressed to a scene object by name.
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// A host-side object (for the JNI host: a global reference to a Java object).
// Empty when the host has no such object; calls on an empty handle do nothing.
class HostObject {
 public:
  HostObject() = default;
  explicit HostObject(std::shared_ptr<void> impl, std::string description = {})
      : impl_(std::move(impl)), description_(std::move(description)) {}

  explicit operator bool() const { return impl_ != nullptr; }
  void* raw() const { return impl_.get(); }
  const std::string& description() const { return description_; }

  // Calls `method` with string arguments; the host's result is ignored and
  // nothing waits for it.
  void Call(const std::string& method, const std::vector<std::string>& args = {}) const;

 private:
  std::shared_ptr<void> impl_;
  std::string description_;
};

// A host-side class by its fully qualified name ("game.dronehouse.HostBridge").
class HostClass {
 public:
  // The class through which the host exposes its current activity.
  static constexpr const char* kPlayerClass = "game.dronehouse.HostBridge";
  static constexpr const char* kCurrentActivity = "currentActivity";

  HostClass() = default;
  explicit HostClass(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The object held by a static field; empty when there is none.
  HostObject GetStatic(const std::string& field) const;

 private:
  std::string name_;
};

struct HostMessage {
  std::string object;  // scene object name
  std::string method;  // registered method of one of its components
  std::string arg;
};

// Messages from the host wait here until the main thread takes them. Posting
// is safe from any thread.
class HostMailbox {
 public:
  void Post(HostMessage m);
  std::vector<HostMessage> TakeAll();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<HostMessage> queue_;
  // Set under the lock with every post: an empty mailbox is seen without taking
  // the lock (it is looked at every frame and is nearly always empty).
  std::atomic<bool> posted_{false};
};

class Host {
 public:
  virtual ~Host() = default;

  virtual HostObject GetStaticObject(const std::string& className, const std::string& field) = 0;
  virtual void Call(const HostObject& target, const std::string& method, const std::vector<std::string>& args) = 0;

  // Once per frame on the main thread, just before queued messages are
  // delivered; `realTime` is the engine's unscaled time.
  virtual void Update(double realTime) {}
  // After every component's OnGUI, when the interface is drawn.
  virtual void DrawInterface() {}

  void Attach(std::shared_ptr<HostMailbox> mailbox) {
    mailbox_ = std::move(mailbox);
    OnAttached();
  }

 protected:
  virtual void OnAttached() {}
  // A message back to the game, delivered between frames.
  void Send(std::string object, std::string method, std::string arg) {
    if (mailbox_) mailbox_->Post({std::move(object), std::move(method), std::move(arg)});
  }
  const std::shared_ptr<HostMailbox>& mailbox() const { return mailbox_; }

 private:
  std::shared_ptr<HostMailbox> mailbox_;
};

}  // namespace eng
