// The desktop host's advert screens, drawn over the game after every
// component's OnGUI.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/host/DesktopHost.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"

namespace eng {

void DrawDesktopAdverts(DesktopHost& host) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0) return;
  GUI::ResetState();
  const float button = std::max(40.f, std::min(w, h) * 0.08f);

  if (host.bannerShown()) GUI::Box(Rect{0, h - button, w, button}, "Banner advert");

  if (host.interstitial().showing()) {
    GUI::Box(Rect{0, 0, w, h}, "Advert");
    if (GUI::Button(Rect{w - button * 2.5f, button * 0.5f, button * 2, button}, "Close")) host.CloseInterstitial();
  }

  if (host.rewarded().showing()) {
    GUI::Box(Rect{0, 0, w, h}, "Rewarded video");
    const int seconds = static_cast<int>(std::ceil(host.rewarded().remaining()));
    GUI::Label(Rect{w * 0.5f - button * 3, h * 0.5f - button * 0.5f, button * 6, button},
               "Reward in " + std::to_string(seconds) + " s");
    // Closing before the end forfeits the reward.
    if (GUI::Button(Rect{w - button * 2.5f, button * 0.5f, button * 2, button}, "Close")) host.CloseRewarded();
  }
}

}  // namespace eng
