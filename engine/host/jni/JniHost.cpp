/*
 * Turns host calls into JNI calls and Java's sendMessage into mailbox posts. Constructing the host
 * registers the native method; attaching it then publishes its mailbox in a global slot, which the
 * native function reads on whatever thread Java calls from. Outgoing work fetches the JNIEnv of
 * the current thread, opens a local reference frame, and clears and logs Java exceptions, so that
 * a failure gives an empty handle or a skipped call. Objects handed to the game are global
 * references owned by a shared pointer.
 */
#include "engine/host/jni/JniHost.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Where Java's sendMessage posts to. Java threads may call it at any time,
// also while no engine runs, so it holds the mailbox weakly under a lock.
std::mutex gMailboxMutex;
std::weak_ptr<HostMailbox> gMailbox;

// FindClass wants slashes: "game.dronehouse.HostBridge" becomes "game/dronehouse/HostBridge".
std::string SlashName(std::string dotted) {
  std::replace(dotted.begin(), dotted.end(), '.', '/');
  return dotted;
}

// Goes through UTF-16 because JNI's own UTF functions use a modified UTF-8, which encodes zero and
// characters above U+FFFF differently. A null string becomes an empty one.
std::string ToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize len = env->GetStringLength(s);
  std::u16string buf(static_cast<std::size_t>(len), u'\0');
  if (len > 0) env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(buf.data()));
  return Utf16ToUtf8(buf);
}

jstring ToJava(JNIEnv* env, const std::string& s) {
  const std::u16string u = Utf8ToUtf16(s);
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

// Clears a pending Java exception; true if there was one.
bool Failed(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  Log::Write("[jni] " + what + " failed with a Java exception", Log::Level::Warning);
  return true;
}

// Runs on the calling Java thread, so it only queues the message; game code runs later on the main
// thread. With no mailbox alive the message is dropped.
void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
  HostMessage m{ToUtf8(env, object), ToUtf8(env, method), ToUtf8(env, arg)};
  std::shared_ptr<HostMailbox> box;
  {
    std::lock_guard lock(gMailboxMutex);
    // The shared pointer keeps the mailbox alive after the lock is released, even if the engine
    // shuts down before the post.
    box = gMailbox.lock();
  }
  if (box) box->Post(std::move(m));
}

// Local references made during one call are released together.
class LocalFrame {
 public:
  // A failed push leaves no frame to pop, so the result is remembered for the destructor. Without
  // a frame, references made on a native thread that never returns to Java would pile up.
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
  ~LocalFrame() {
    if (ok_) env_->PopLocalFrame(nullptr);
  }
  bool ok() const { return ok_; }

 private:
  JNIEnv* env_;
  bool ok_;
};

}  // namespace

bool JniHost::RegisterNatives(JNIEnv* env, const std::string& bridgeClass) {
  jclass cls = env->FindClass(SlashName(bridgeClass).c_str());
  if (!cls) {
    env->ExceptionClear();
    return false;
  }
  JNINativeMethod methods[] = {
      {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&NativeSendMessage)},
  };
  const bool ok = env->RegisterNatives(cls, methods, 1) == 0;
  if (!ok) env->ExceptionClear();
  env->DeleteLocalRef(cls);
  return ok;
}

JniHost::JniHost(JavaVM* vm, std::string bridgeClass) : vm_(vm), bridgeClass_(std::move(bridgeClass)) {
  JNIEnv* env = Env();
  if (!env) throw std::runtime_error("JniHost: cannot attach to the Java VM");
  if (!RegisterNatives(env, bridgeClass_))
    throw std::runtime_error("JniHost: cannot register the natives of " + bridgeClass_);
}

JniHost::~JniHost() {
  std::lock_guard lock(gMailboxMutex);
  // Clears the slot only if it still holds this host's mailbox; a host attached later keeps its
  // own. The base class still owns the mailbox at this point.
  if (gMailbox.lock() == mailbox()) gMailbox.reset();
}

void JniHost::OnAttached() {
  std::lock_guard lock(gMailboxMutex);
  gMailbox = mailbox();
}

// A JNIEnv is valid only on its own thread, so it is looked up on each use and not stored. A
// thread the VM does not know yet is attached here.
JNIEnv* JniHost::Env() const {
  JNIEnv* env = nullptr;
  const jint r = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (r == JNI_OK) return env;
  if (r == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) return env;
  return nullptr;
}

HostObject JniHost::GetStaticObject(const std::string& className, const std::string& field) {
  JNIEnv* env = Env();
  if (!env) return {};
  LocalFrame frame(env, 16);
  if (!frame.ok()) {
    env->ExceptionClear();
    return {};
  }
  const std::string what = "reading " + className + "." + field;
  jclass cls = env->FindClass(SlashName(className).c_str());
  // When the class is not found, Failed is not reached, so the pending exception is cleared in the
  // body; further JNI calls must not be made with one pending.
  if (!cls || Failed(env, what)) {
    env->ExceptionClear();
    Log::Write("[jni] no class " + className, Log::Level::Warning);
    return {};
  }
  // Through reflection, so the field may have any object type.
  jclass classClass = env->FindClass("java/lang/Class");
  jclass fieldClass = env->FindClass("java/lang/reflect/Field");
  if (Failed(env, what) || !classClass || !fieldClass) return {};
  jmethodID getField = env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jmethodID get = env->GetMethodID(fieldClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
  if (Failed(env, what) || !getField || !get) return {};
  jobject f = env->CallObjectMethod(cls, getField, ToJava(env, field));
  if (Failed(env, what) || !f) return {};
  // The null receiver fits static fields only; for an instance field, reflection throws and the
  // result is an empty handle.
  jobject value = env->CallObjectMethod(f, get, nullptr);
  if (Failed(env, what) || !value) return {};

  // The value is a local reference that ends with the frame on return; the handle needs one that
  // outlasts it and works on any thread.
  jobject global = env->NewGlobalRef(value);
  if (!global) return {};
  JavaVM* vm = vm_;
  // Captures the VM, not this host or its JNIEnv, because the last copy of the handle may be
  // released after the host is gone or on another thread.
  std::shared_ptr<void> handle(global, [vm](void* p) {
    JNIEnv* e = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK ||
        vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) == JNI_OK)
      e->DeleteGlobalRef(static_cast<jobject>(p));
  });
  return HostObject(std::move(handle), className + "." + field);
}

void JniHost::Call(const HostObject& target, const std::string& method, const std::vector<std::string>& args) {
  if (!target) return;
  JNIEnv* env = Env();
  if (!env) return;
  // One reference for each argument string, with room to spare for the class and anything else the
  // call makes.
  LocalFrame frame(env, static_cast<jint>(args.size()) + 8);
  if (!frame.ok()) {
    env->ExceptionClear();
    return;
  }
  auto obj = static_cast<jobject>(target.raw());
  jclass cls = env->GetObjectClass(obj);
  // The signature is built from the argument count, so the Java method must take exactly that many
  // Strings and return void: no arguments give "()V", one gives "(Ljava/lang/String;)V".
  std::string sig = "(";
  for (std::size_t i = 0; i < args.size(); ++i) sig += "Ljava/lang/String;";
  sig += ")V";
  jmethodID mid = env->GetMethodID(cls, method.c_str(), sig.c_str());
  if (!mid || Failed(env, "finding " + method + sig)) {
    env->ExceptionClear();
    Log::Write("[jni] the host has no method " + method + sig, Log::Level::Warning);
    return;
  }
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    values[i].l = ToJava(env, args[i]);
    if (!values[i].l || Failed(env, "passing the arguments of " + method)) return;
  }
  // The array form of the call is used because the number of arguments is known only at run time.
  env->CallVoidMethodA(obj, mid, values.data());
  // Clears an exception thrown by the Java method, so it cannot upset the next JNI call; the game
  // sees no error.
  Failed(env, "calling " + method);
}

}  // namespace eng
