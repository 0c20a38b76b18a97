// The phone's path, end to end: a real Java VM, our Java host class, calls
// into Java by name and the Java side's answers back through the native
// sendMessage, delivered on the main thread in the next frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bridge/AndroidTool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostModule.h"

#ifdef DH_HAVE_JNI
#include <dlfcn.h>

#include "engine/host/jni/JniHost.h"
#endif

using namespace eng;

namespace {

#ifdef DH_HAVE_JNI

namespace fs = std::filesystem;

// The Java classes, compiled once per test program with the JDK's own javac.
struct Jdk {
  fs::path lib;
  fs::path classes;
  std::string skip;   // no JDK here
  std::string error;  // a JDK, but the classes did not compile
};

const Jdk& TheJdk() {
  static const Jdk jdk = [] {
    Jdk j;
    j.lib = DH_JVM_LIBRARY;
    const fs::path home = j.lib.parent_path().parent_path().parent_path();  // <home>/lib/server/libjvm.so
    const fs::path javac = home / "bin" / "javac";
    if (!fs::exists(j.lib) || !fs::exists(javac)) {
      j.skip = "no JDK installed (looked for " + j.lib.string() + " and " + javac.string() + ")";
      return j;
    }
    j.classes = fs::path(DH_BINARY_DIR) / "tests" / "host_java_classes";
    fs::create_directories(j.classes);
    const fs::path src = DH_SOURCE_DIR;
    const std::string cmd = "\"" + javac.string() + "\" -d \"" + j.classes.string() + "\" \"" +
                            (src / "java/game/dronehouse/HostBridge.java").string() + "\" \"" +
                            (fs::path(DH_TEST_DIR) / "java/game/dronehouse/test/RecordingHost.java").string() + "\"";
    if (std::system(cmd.c_str()) != 0) j.error = "javac failed: " + cmd;
    return j;
  }();
  return jdk;
}

// Each test runs in a child process with a Java VM of its own: the invocation
// API allows one VM per process, and the VM's threads and guard pages are
// kept away from the rest of the test program (and from leak checkers).
class JniRoundTrip : public ::testing::Test {
 public:
  void CallsAndAnswers();
  void OddTextAndMissingPieces();

 protected:
  void SetUp() override {
    const Jdk& j = TheJdk();
    if (!j.skip.empty()) GTEST_SKIP() << j.skip;
    ASSERT_TRUE(j.error.empty()) << j.error;
  }

  using Body = void (JniRoundTrip::*)();
  [[noreturn]] void InChild(Body body) {
    StartVm();
    if (!HasFailure()) (this->*body)();
    Log::StopCapture();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(HasFailure() ? 1 : 0);
  }

  void StartVm() {
    const Jdk& j = TheJdk();
    void* handle = dlopen(j.lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_TRUE(handle) << dlerror();
    using CreateFn = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateFn>(dlsym(handle, "JNI_CreateJavaVM"));
    ASSERT_TRUE(create) << "no JNI_CreateJavaVM in " << j.lib;
    std::string cp = "-Djava.class.path=" + j.classes.string();
    JavaVMOption options[] = {{const_cast<char*>(cp.c_str()), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    ASSERT_EQ(create(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    recorder = env->FindClass("game/dronehouse/test/RecordingHost");
    ASSERT_TRUE(recorder);
    CallStatic("install", "()V");
    Log::StartCapture();
    Log::ClearCapture();
  }

  void CallStatic(const char* name, const char* sig) {
    jmethodID m = env->GetStaticMethodID(recorder, name, sig);
    ASSERT_TRUE(m) << name;
    env->CallStaticVoidMethod(recorder, m);
    ASSERT_FALSE(env->ExceptionCheck()) << name;
  }
  std::string RecordedCalls() {
    jmethodID m = env->GetStaticMethodID(recorder, "calls", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(recorder, m));
    const char* utf = env->GetStringUTFChars(s, nullptr);
    std::string out(utf);
    env->ReleaseStringUTFChars(s, utf);
    env->DeleteLocalRef(s);
    return out;
  }
  // sendMessage as a host would call it; a null pointer stands for Java null.
  void SendRaw(const char16_t* object, const char16_t* method, const char16_t* arg) {
    auto str = [&](const char16_t* s) -> jstring {
      if (!s) return nullptr;
      std::u16string u(s);
      return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    };
    jmethodID m = env->GetStaticMethodID(recorder, "sendRaw", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    env->CallStaticVoidMethod(recorder, m, str(object), str(method), str(arg));
    ASSERT_FALSE(env->ExceptionCheck());
  }
  bool Logged(const std::string& line) {
    for (auto& l : Log::captured())
      if (l == line) return true;
    return false;
  }

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass recorder = nullptr;
};

TEST_F(JniRoundTrip, CallsReachJavaAndAnswersArriveInTheNextFrame) {
  EXPECT_EXIT(InChild(&JniRoundTrip::CallsAndAnswers), ::testing::ExitedWithCode(0), "");
}

TEST_F(JniRoundTrip, OddTextAndMissingPiecesAreHandled) {
  EXPECT_EXIT(InChild(&JniRoundTrip::OddTextAndMissingPieces), ::testing::ExitedWithCode(0), "");
}

void JniRoundTrip::CallsAndAnswers() {
  Engine engine;
  InstallHost(engine, std::make_unique<JniHost>(vm));
  AndroidTool* tool = AndroidTool::single();
  ASSERT_TRUE(tool->jo);
  tool->SetVersion("Vivo");  // from an earlier run
  int runs = 0;
  std::thread::id ranOn;
  tool->Ad2Func();
  tool->Ad3Func();
  tool->AdBanner();
  tool->ShowYs();
  tool->KeFu();
  tool->MoreGame();
  tool->ExitCallBack();
  tool->TimerAD();
  tool->DeleteAllAD();
  tool->IniVersion();
  tool->CallAdEvent(AndroidToolEnum::VideoClick, [&] {
    ++runs;
    ranOn = std::this_thread::get_id();
  });
  CallStatic("awaitReplies", "()V");

  EXPECT_EQ(RecordedCalls(),
            "ChaPing()\nBtnChaPing()\nShowBanner()\nshowPrivacy()\nKeFu()\nMoreGame()\nVoxToAndroidExit()\n"
            "TimerAD()\nDeleteAllAD()\nVersion()\nGameVideo1(1)");
  // Both answers are in, but wait for the host-messages step.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(tool->GetVersion(), "Vivo");
  EXPECT_EQ(engine.Get<HostModule>()->pending(), 2u);

  engine.Frame(0.016f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(tool->GetVersion(), "Oppo");
  EXPECT_FALSE(engine.quitRequested());
}

void JniRoundTrip::OddTextAndMissingPieces() {
  {
    Engine engine;
    InstallHost(engine, std::make_unique<JniHost>(vm));
    AndroidTool* tool = AndroidTool::single();
    int runs = 0;
    tool->CallAdEvent(AndroidToolEnum::VideoClick, [&] { ++runs; });
    CallStatic("awaitReplies", "()V");
    engine.Frame(0.016f);
    ASSERT_EQ(runs, 1);

    // Text beyond ASCII arrives as UTF-8, nulls as empty text; neither runs the callback.
    SendRaw(u"AndroidObj", u"AdSuccessCallBack", u"视频\U0001F681");
    SendRaw(nullptr, nullptr, nullptr);
    SendRaw(u"AndroidObj", u"AdSuccessCallBack", nullptr);
    engine.Frame(0.016f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Logged("此委托没有数据视频\xF0\x9F\x9A\x81"));
    EXPECT_TRUE(Logged("此委托没有数据"));

    // What the host lacks is reported, never thrown.
    tool->jo.Call("NoSuchMethod");
    tool->jo.Call("ChaPing", {"unexpected argument"});
    EXPECT_FALSE(HostClass("game.dronehouse.Missing").GetStatic("currentActivity"));
    EXPECT_FALSE(HostClass(HostClass::kPlayerClass).GetStatic("noSuchField"));
    EXPECT_FALSE(env->ExceptionCheck());
  }
  // With no engine left, a late answer from Java goes nowhere.
  SendRaw(u"AndroidObj", u"AdSuccessCallBack", u"1");
  EXPECT_FALSE(env->ExceptionCheck());
}

#else

TEST(JniRoundTrip, NeedsAJdk) { GTEST_SKIP() << "built without JNI: no JDK headers were found"; }

#endif

}  // namespace
