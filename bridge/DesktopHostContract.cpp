// The host contract of this game, as the desktop stand-in host plays it: the
// eleven host methods the bridge calls and the two messages the host sends
// back to the bridge's object.
#include "bridge/AndroidTool.h"
#include "engine/host/HostContract.h"

namespace {

eng::HostContract Describe() {
  using eng::HostAction;
  eng::HostContract c;
  c.messageObject = AndroidTool::objName;
  c.rewardMessage = "AdSuccessCallBack";
  c.channelMessage = "SetVersion";
  c.methods = {
      {AndroidTool::gameVideo1, HostAction::RewardedVideo},
      {AndroidTool::gameVideo2, HostAction::Interstitial},
      {AndroidTool::gameVideo3, HostAction::Interstitial},
      // Customer service, more games and the privacy text are pages the desktop does not have.
      {AndroidTool::gameVideo4, HostAction::Log},
      {AndroidTool::gameVideo5, HostAction::Log},
      {AndroidTool::gameVideo6, HostAction::Quit},
      {AndroidTool::gameVideo7, HostAction::Interstitial},
      {AndroidTool::gameVideo8, HostAction::HideAdverts},
      {AndroidTool::showBanner, HostAction::Banner},
      {AndroidTool::Version, HostAction::AskChannel},
      {AndroidTool::showPrivacy, HostAction::Log},
  };
  return c;
}

[[maybe_unused]] const bool contractRegistered = eng::RegisterHostContract(Describe);

}  // namespace
