#pragma once
// The host on a phone: the game's calls become Java method calls on the
// host's current activity, and the Java side's HostBridge.sendMessage posts
// messages back. Built only where a JDK's JNI headers are found; game code
// never includes this header.
#include <jni.h>

#include <string>

#include "engine/host/Host.h"
#include "engine/host/Utf16.h"

namespace eng {

class JniHost : public Host {
 public:
  // `vm` is the Java VM the host runs in; the calling thread is attached if it
  // is not already. Registers the native sendMessage of `bridgeClass`
  // (a dotted name); throws std::runtime_error when that fails.
  explicit JniHost(JavaVM* vm, std::string bridgeClass = HostClass::kPlayerClass);
  ~JniHost() override;

  HostObject GetStaticObject(const std::string& className, const std::string& field) override;
  void Call(const HostObject& target, const std::string& method, const std::vector<std::string>& args) override;

  // The native half of HostBridge.sendMessage(String object, String method, String arg).
  static bool RegisterNatives(JNIEnv* env, const std::string& bridgeClass);

 protected:
  void OnAttached() override;

 private:
  JNIEnv* Env() const;
  JavaVM* vm_;
  std::string bridgeClass_;
};

}  // namespace eng
