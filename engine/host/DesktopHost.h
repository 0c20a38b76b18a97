#pragma once
// The host the game talks to on the desktop. It plays the contract the game
// registered (HostContract.h): it logs every call, answers the channel
// question after a delay, plays rewarded videos and interstitials as advert
// screens in the window (or by a fixed policy when headless), and turns the
// exit call into quitting the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/AdScreen.h"
#include "engine/host/Host.h"
#include "engine/host/HostContract.h"

namespace eng {

enum class AdPolicy { Watch, Skip };

struct DesktopHostOptions {
  std::string channel = "Other";  // "Vivo", "Oppo" or "Other"
  float versionDelay = 0.1f;      // seconds before the channel answer arrives
  AdPolicy ads = AdPolicy::Watch; // headless: every rewarded video watched, or every one skipped
  float adDelay = 1.f;            // seconds a rewarded video runs
  bool headless = true;           // no window: adverts follow `ads`, interstitials are only logged
  std::optional<HostContract> contract;  // what to play; unset: the game's registered contract
};

// Command-line values: "watch" / "skip"; "Vivo" / "Oppo" / "Other".
std::optional<AdPolicy> ParseAdPolicy(std::string_view text);
bool IsKnownChannel(std::string_view text);

class DesktopHost : public Host {
 public:
  explicit DesktopHost(DesktopHostOptions opts = {});

  HostObject GetStaticObject(const std::string& className, const std::string& field) override;
  void Call(const HostObject& target, const std::string& method, const std::vector<std::string>& args) override;
  void Update(double realTime) override;
  void DrawInterface() override;

  const DesktopHostOptions& options() const { return opts_; }
  const HostContract& contract() const { return contract_; }
  // The advert screens (window mode).
  const AdScreen& rewarded() const { return rewarded_; }
  // The seconds an interstitial's screen counts down before it says it is over.
  static constexpr float kInterstitialSeconds = 5.f;
  const AdScreen& interstitial() const { return interstitial_; }
  bool bannerShown() const { return banner_; }
  // The close buttons of the two screens.
  void CloseRewarded();
  void CloseInterstitial();
  // Every call received, as "Method(arg, ...)", oldest first.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  struct Reply {
    double at;
    std::string method;
    std::string arg;
  };
  double Now() const;
  void Schedule(float delay, std::string method, std::string arg);

  DesktopHostOptions opts_;
  HostContract contract_;
  HostObject activity_;
  AdScreen rewarded_;
  AdScreen interstitial_;
  bool banner_ = false;
  std::vector<Reply> replies_;
  std::vector<std::string> calls_;
  double now_ = 0;
};

// Draws the advert screens and the banner of a windowed desktop host.
void DrawDesktopAdverts(DesktopHost& host);

}  // namespace eng
