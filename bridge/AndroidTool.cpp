/*
 * Sends named calls to the Android host's current activity and runs a stored callback when the
 * host reports back. Requests go through CallHost, which logs the line and forwards the call. For
 * a rewarded video, CallAdEvent stores the callback under its kind's number and sends that number
 * along; AdSuccessCallBack takes a number back as text and looks the callback up by it. single()
 * makes the bridge on first use and keeps it across scene loads, so stored callbacks can outlast
 * the scene that gave them.
 */
#include "bridge/AndroidTool.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"

eng::Ref<AndroidTool> AndroidTool::_single;

namespace {

// Host text in the error line: control bytes escaped, kept short.
std::string Shown(const std::string& s) {
  constexpr std::size_t kMax = 32;
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
    // Unsigned first: where char is signed, the bytes of UTF-8 text would be negative, fall below
    // 0x20 and be escaped too.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) {
      // Exactly one escape: backslash, x, two digits and the terminator, so a newline becomes
      // \x0a.
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (s.size() > kMax) out += "...";
  return out;
}

const std::string kNoCallback = "此委托没有数据";

}  // namespace

AndroidTool* AndroidTool::single() {
  if (AndroidTool* live = _single.get()) return live;
  eng::GameObject* go = eng::CreateObject(objName);
  auto* tool = go->AddComponent<AndroidTool>();
  tool->Init();  // the creation step runs at once, whatever the object's state
  _single = eng::Ref<AndroidTool>(tool);
  eng::DontDestroyOnLoad(go);
  return tool;
}

void AndroidTool::Awake() {
  AndroidTool* live = _single.get();
  if (live && live != this) {
    // One bridge only: a second one would split the callbacks between two maps.
    Debug::LogWarning("AndroidTool: a bridge already exists on '" + live->gameObject().name() + "'; this one is removed");
    eng::Destroy(this);
    return;
  }
  Init();
}

void AndroidTool::Init() {
  // single() calls this directly and Awake calls it too; without the guard the later call would
  // clear callbacks already stored.
  if (initialised_) return;
  initialised_ = true;
  actions.clear();
  actions[static_cast<int>(AndroidToolEnum::None)] = {};
  actions[static_cast<int>(AndroidToolEnum::VideoClick)] = {};
  jc = eng::HostClass(eng::HostClass::kPlayerClass);
  jo = jc.GetStatic(eng::HostClass::kCurrentActivity);
}

void AndroidTool::CallHost(const std::string& logLine, const std::string& method,
                           const std::vector<std::string>& args) {
  Debug::Log(logLine);
  // The host may not have had its activity ready when the bridge was made.
  if (!jo) jo = jc.GetStatic(eng::HostClass::kCurrentActivity);
  jo.Call(method, args);
}

void AndroidTool::Ad1Func(AndroidToolEnum i) {
  CallHost("视频广告" + AndroidToolEnumName(i), gameVideo1, {std::to_string(static_cast<int>(i))});
}
void AndroidTool::Ad2Func() { CallHost("插屏广告", gameVideo2); }
void AndroidTool::Ad3Func() { CallHost("按钮插屏广告", gameVideo3); }
void AndroidTool::AdBanner() { CallHost("Banner广告", showBanner); }
void AndroidTool::ShowYs() { CallHost("显示隐私协议", showPrivacy); }
void AndroidTool::KeFu() { CallHost("联系客服", gameVideo4); }
void AndroidTool::MoreGame() { CallHost("更多精彩", gameVideo5); }
void AndroidTool::ExitCallBack() { CallHost("退出广告", gameVideo6); }
void AndroidTool::TimerAD() { CallHost("计时广告", gameVideo7); }
void AndroidTool::DeleteAllAD() { CallHost("删除广告", gameVideo8); }
void AndroidTool::IniVersion() { CallHost("选择版本", Version); }

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
  // Stored before the host is called, so an answer that arrives during the call finds it. It
  // replaces an earlier callback of the same kind.
  actions[static_cast<int>(type)] = std::move(callBack);
  Ad1Func(type);
}

void AndroidTool::RemoveEvent(AndroidToolEnum type, AdCallBack callBack) {
  auto it = actions.find(static_cast<int>(type));
  // Cleared only if it is still the caller's own callback; a newer one registered for the same
  // kind stays.
  if (it != actions.end() && it->second == callBack) it->second = {};
}

void AndroidTool::AdSuccessCallBack(std::string iStr) {
  int k = 0;
  const char* first = iStr.data();
  const char* last = first + iStr.size();
  auto [end, ec] = std::from_chars(first, last, k);
  // The whole text must be one int: "1x" stops short of the end, " 1" fails at the space, and a
  // number too large for int sets ec.
  if (iStr.empty() || ec != std::errc() || end != last) {
    Debug::LogError(kNoCallback + Shown(iStr));
    return;
  }
  auto it = IsAndroidToolEnum(k) ? actions.find(k) : actions.end();
  if (it == actions.end() || !it->second) {
    Debug::LogError(kNoCallback + AndroidToolEnumName(k));
    return;
  }
  // A copy: the callback may register a new one for its own kind.
  AdCallBack callBack = it->second;
  // The entry stays in the map after the run, so a second report of the same kind runs it again.
  callBack();
}

void AndroidTool::SetVersion(std::string _A) { eng::Settings::SetString(versionKey, _A); }

std::string AndroidTool::GetVersion() { return eng::Settings::GetString(versionKey, ""); }

void AndroidTool::UpdateVersion(eng::GameObject* kefu, eng::GameObject* moregame) {
  Debug::Log("zzz更新版本配置");
  const std::string channel = GetVersion();
  // Only ever shows objects: "Vivo" the first, "Oppo" both. With another channel, or none saved,
  // both keep their present state.
  if (channel == "Vivo") {
    if (kefu) kefu->SetActive(true);
  } else if (channel == "Oppo") {
    if (moregame) moregame->SetActive(true);
    if (kefu) kefu->SetActive(true);
  }
}

DH_COMPONENT(AndroidTool) {
  t.method("Ad2Func", &AndroidTool::Ad2Func);
  t.method("Ad3Func", &AndroidTool::Ad3Func);
  t.method("AdBanner", &AndroidTool::AdBanner);
  t.method("ShowYs", &AndroidTool::ShowYs);
  t.method("KeFu", &AndroidTool::KeFu);
  t.method("MoreGame", &AndroidTool::MoreGame);
  t.method("ExitCallBack", &AndroidTool::ExitCallBack);
  t.method("TimerAD", &AndroidTool::TimerAD);
  t.method("DeleteAllAD", &AndroidTool::DeleteAllAD);
  t.method("IniVersion", &AndroidTool::IniVersion);
  t.method("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack);
  t.method("SetVersion", &AndroidTool::SetVersion);
}
