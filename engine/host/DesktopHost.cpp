/*
 * Answers the game's host calls on the desktop by simulating adverts and a channel query. Call
 * looks the method up in the contract, then opens an advert screen, queues a reply through
 * Schedule, or acts at once. Update later moves the screens on and sends rewards and due replies
 * as messages to the contract's message object. Replies therefore depend on Update being called,
 * with times from the same clock that Now reads.
 */
#include "engine/host/DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Method "Show" with arguments "a" and "b" gives "Show(a, b)"; no arguments give "Show()".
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
    : opts_(std::move(opts)),
      contract_(opts_.contract ? *opts_.contract : RegisteredHostContract()),
      activity_(std::make_shared<int>(0), "desktop activity") {}

HostObject DesktopHost::GetStaticObject(const std::string& className, const std::string& field) {
  if (className == HostClass::kPlayerClass && field == HostClass::kCurrentActivity) return activity_;
  Log::Write("[host] no static object " + className + "." + field, Log::Level::Warning);
  return {};
}

// Without an engine, time stands at the last Update.
double DesktopHost::Now() const { return Engine::exists() ? Engine::current().clock().unscaledTime : now_; }

void DesktopHost::Schedule(float delay, std::string method, std::string arg) {
  // A negative delay becomes zero, so the reply is due as soon as Update reaches the current time.
  replies_.push_back({Now() + std::max(0.f, delay), std::move(method), std::move(arg)});
}

void DesktopHost::Call(const HostObject& target, const std::string& method, const std::vector<std::string>& args) {
  // Only the object handed out by GetStaticObject passes. A wrong target or unknown method returns
  // before calls_ is touched, so calls_ lists recognised calls only.
  if (target.raw() != activity_.raw()) {
    Log::Write("[host] call " + method + " on an object this host does not own", Log::Level::Warning);
    return;
  }
  const HostAction* action = contract_.Find(method);
  if (!action) {
    Log::Write("[host] unknown method " + method, Log::Level::Warning);
    return;
  }
  calls_.push_back(Describe(method, args));
  Log::Write("[host] " + calls_.back());

  const double now = Now();
  switch (*action) {
    case HostAction::RewardedVideo: {
      const std::string kind = args.empty() ? std::string() : args.front();
      if (!opts_.headless) {
        // Opening again would restart the countdown and replace the reward argument of the video
        // in progress.
        if (rewarded_.showing()) {
          Log::Write("[host] a rewarded video is already playing");
          return;
        }
        rewarded_.Open(AdScreen::Kind::Rewarded, now, opts_.adDelay, kind);
      } else if (opts_.ads == AdPolicy::Watch) {
        // Headless runs have no screen to wait for, so the reward is queued as a reply: called at
        // 10 with adDelay 2, it is due at 12.
        Schedule(opts_.adDelay, contract_.rewardMessage, kind);
      } else {
        Log::Write("[host] rewarded video skipped");
      }
      break;
    }
    case HostAction::Interstitial:
      if (!opts_.headless) interstitial_.Open(AdScreen::Kind::Interstitial, now, kInterstitialSeconds);
      break;
    case HostAction::Banner: banner_ = true; break;
    case HostAction::HideAdverts:
      banner_ = false;
      // A rewarded video is left running.
      interstitial_.Close();
      break;
    case HostAction::AskChannel: Schedule(opts_.versionDelay, contract_.channelMessage, opts_.channel); break;
    case HostAction::Quit:
      if (Engine::exists()) Engine::current().Quit();
      break;
    case HostAction::Log: break;
  }
}

void DesktopHost::Update(double realTime) {
  now_ = realTime;
  // An interstitial only counts its seconds down; it stays until closed.
  interstitial_.Advance(realTime);
  if (rewarded_.Advance(realTime) == AdScreen::Outcome::Watched) {
    Log::Write("[host] rewarded video watched");
    Send(contract_.messageObject, contract_.rewardMessage, rewarded_.rewardArg());
  }
  // Due replies go out in the order they fall due.
  std::stable_sort(replies_.begin(), replies_.end(), [](const Reply& a, const Reply& b) { return a.at < b.at; });
  // Sorting puts the due replies in front: at realTime 5, those at 3 and 5 are due and one at 6
  // waits.
  auto due = std::find_if(replies_.begin(), replies_.end(), [&](const Reply& r) { return r.at > realTime; });
  for (auto it = replies_.begin(); it != due; ++it) Send(contract_.messageObject, it->method, it->arg);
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
