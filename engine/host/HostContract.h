#pragma once
// The contract a desktop stand-in host plays, as the game describes it: the
// host methods the game calls, what the desktop does for each, and the
// messages it sends back. The engine names none of them; the game registers
// its contract from a static initialiser and DesktopHost plays it.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// What the desktop host does when a host method is called.
enum class HostAction {
  Log,            // nothing but the log line (a page the desktop does not have)
  RewardedVideo,  // plays a rewarded video; watched, `rewardMessage` goes back with the call's first argument
  Interstitial,   // shows an interstitial advert screen (headless: logged only)
  Banner,         // shows the banner
  HideAdverts,    // takes the banner and an interstitial screen down
  AskChannel,     // `channelMessage` goes back with the channel, after the channel delay
  Quit,           // ends the game
};

struct HostContract {
  std::string messageObject;   // the scene object the host's messages go to
  std::string rewardMessage;   // its method told that a rewarded video was watched
  std::string channelMessage;  // its method told the distribution channel
  std::vector<std::pair<std::string, HostAction>> methods;  // every host method and its action

  // The action of `method`; null for a method the host does not have.
  const HostAction* Find(std::string_view method) const;
};

// Registers the game's contract, built when a desktop host is made; a later
// registration replaces an earlier one. Returns true, to initialise a static.
bool RegisterHostContract(std::function<HostContract()> describe);
// The registered contract; one without methods when the build has none.
HostContract RegisteredHostContract();

}  // namespace eng
