#include "engine/host/DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// The scene object the game's bridge lives on; the host's answers go to it.
constexpr const char* kBridgeObject = "AndroidObj";

const std::vector<std::string>& KnownMethods() {
  static const std::vector<std::string> names{"GameVideo1", "ChaPing", "BtnChaPing", "KeFu",
                                              "MoreGame",   "VoxToAndroidExit", "TimerAD", "DeleteAllAD",
                                              "ShowBanner", "Version", "showPrivacy"};
  return names;
}

std::string Describe(const std::string& method, const std::vector<std::string>& args) {
  std::string s = method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
  return s + ")";
}

}  // namespace

std::optional<AdPolicy> ParseAdPolicy(std::string_view text) {
  if (text == "watch") return AdPolicy::Watch;
  if (text == "skip") return AdPolicy::Skip;
  return std::nullopt;
}

bool IsKnownChannel(std::string_view text) { return text == "Vivo" || text == "Oppo" || text == "Other"; }

DesktopHost::DesktopHost(DesktopHostOptions opts)
    : opts_(std::move(opts)), activity_(std::make_shared<int>(0), "desktop activity") {}

HostObject DesktopHost::GetStaticObject(const std::string& className, const std::string& field) {
  if (className == HostClass::kPlayerClass && field == HostClass::kCurrentActivity) return activity_;
  Log::Write("[host] no static object " + className + "." + field, Log::Level::Warning);
  return {};
}

double DesktopHost::Now() const { return Engine::exists() ? Engine::current().clock().unscaledTime : now_; }

void DesktopHost::Schedule(float delay, std::string method, std::string arg) {
  replies_.push_back({Now() + std::max(0.f, delay), std::move(method), std::move(arg)});
}

void DesktopHost::Call(const HostObject& target, const std::string& method, const std::vector<std::string>& args) {
  if (target.raw() != activity_.raw()) {
    Log::Write("[host] call " + method + " on an object this host does not own", Log::Level::Warning);
    return;
  }
  const auto& known = KnownMethods();
  if (std::find(known.begin(), known.end(), method) == known.end()) {
    Log::Write("[host] unknown method " + method, Log::Level::Warning);
    return;
  }
  calls_.push_back(Describe(method, args));
  Log::Write("[host] " + calls_.back());

  const double now = Now();
  if (method == "GameVideo1") {
    const std::string kind = args.empty() ? std::string() : args.front();
    if (!opts_.headless) {
      if (rewarded_.showing()) {
        Log::Write("[host] a rewarded video is already playing");
        return;
      }
      rewarded_.Open(AdScreen::Kind::Rewarded, now, opts_.adDelay, kind);
    } else if (opts_.ads == AdPolicy::Watch) {
      Schedule(opts_.adDelay, "AdSuccessCallBack", kind);
    } else {
      Log::Write("[host] rewarded video skipped");
    }
  } else if (method == "ChaPing" || method == "BtnChaPing" || method == "TimerAD") {
    if (!opts_.headless) interstitial_.Open(AdScreen::Kind::Interstitial, now, 0.f);
  } else if (method == "ShowBanner") {
    banner_ = true;
  } else if (method == "DeleteAllAD") {
    banner_ = false;
    interstitial_.Close();
  } else if (method == "Version") {
    Schedule(opts_.versionDelay, "SetVersion", opts_.channel);
  } else if (method == "VoxToAndroidExit") {
    if (Engine::exists()) Engine::current().Quit();
  }
  // KeFu, MoreGame and showPrivacy open pages the desktop does not have: logged only.
}

void DesktopHost::Update(double realTime) {
  now_ = realTime;
  if (rewarded_.Advance(realTime) == AdScreen::Outcome::Watched) {
    Log::Write("[host] rewarded video watched");
    Send(kBridgeObject, "AdSuccessCallBack", rewarded_.rewardArg());
  }
  // Due replies go out in the order they fall due.
  std::stable_sort(replies_.begin(), replies_.end(), [](const Reply& a, const Reply& b) { return a.at < b.at; });
  auto due = std::find_if(replies_.begin(), replies_.end(), [&](const Reply& r) { return r.at > realTime; });
  for (auto it = replies_.begin(); it != due; ++it) Send(kBridgeObject, it->method, it->arg);
  replies_.erase(replies_.begin(), due);
}

void DesktopHost::CloseRewarded() {
  if (rewarded_.Close() == AdScreen::Outcome::Closed) Log::Write("[host] rewarded video closed early, no reward");
}

void DesktopHost::CloseInterstitial() { interstitial_.Close(); }

void DesktopHost::DrawInterface() {
  if (opts_.headless) return;
  // Drawn in DesktopHostView.cpp when the immediate-mode interface is there.
  DrawDesktopAdverts(*this);
}

}  // namespace eng
