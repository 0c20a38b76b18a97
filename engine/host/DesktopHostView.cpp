// The desktop host's advert screens, drawn over the game after every
// component's OnGUI: a dark backdrop, a card saying "Advertisement" with the
// seconds left, and a close button in the corner, so that a player sees an
// advert break and not a fault of the game.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/host/DesktopHost.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Picture.h"

namespace eng {

namespace {

// The solid pictures behind the boxes and the close button; the labels have no picture. The
// backdrop's alpha of 0.94 lets a trace of the game show through, while the card on top of it is
// opaque.
struct AdLooks {
  std::shared_ptr<Picture> backdrop = Picture::Solid(4, 4, Color(0.05f, 0.07f, 0.12f, 0.94f));
  std::shared_ptr<Picture> card = Picture::Solid(4, 4, Color(0.96f, 0.96f, 0.98f, 1));
  std::shared_ptr<Picture> accent = Picture::Solid(4, 4, Color(0.98f, 0.74f, 0.15f, 1));
  std::shared_ptr<Picture> close = Picture::Solid(4, 4, Color(0.85f, 0.2f, 0.2f, 1));
  std::shared_ptr<Picture> banner = Picture::Solid(4, 4, Color(0.12f, 0.14f, 0.2f, 0.92f));
};

// Built on the first advert drawn, not during static initialisation, and then reused, so no frame
// makes new pictures.
AdLooks& Looks() {
  static AdLooks looks;
  return looks;
}

// The normal, hover and active states look the same, so a button does not change under the
// pointer. A null background, as the labels pass, leaves only the text.
GUIStyle Style(const std::shared_ptr<Picture>& background, int size, Color text, TextAnchor align) {
  GUIStyle s;
  s.normal.background.ptr = background;
  // This copies the background but runs before the text colour is set, so the next line has to set
  // the colour in all three states.
  s.hover = s.active = s.normal;
  s.normal.textColor = s.hover.textColor = s.active.textColor = text;
  s.fontSize = size;
  s.alignment = align;
  return s;
}

// One advert screen; true when its close button was pressed.
bool AdvertScreen(float w, float h, const std::string& kind, const std::string& countdown) {
  AdLooks& looks = Looks();
  const float unit = std::min(w, h);
  GUI::Box(Rect{0, 0, w, h}, "", Style(looks.backdrop, 0, Color::white(), TextAnchor::MiddleCenter));
  // Both limits keep the card inside the window. At 1280x800 the unit is 800 and the card is
  // min(1024, 880) = 880 by 400; at 400x800 the unit is 400 and the width limit wins, giving 320
  // by 200.
  const float cw = std::min(w * 0.8f, unit * 1.1f), ch = unit * 0.5f;
  const Rect card{(w - cw) / 2, (h - ch) / 2, cw, ch};
  GUI::Box(card, "", Style(looks.card, 0, Color::white(), TextAnchor::MiddleCenter));
  GUI::Box(Rect{card.x, card.y, card.width, ch * 0.06f}, "",
           Style(looks.accent, 0, Color::white(), TextAnchor::MiddleCenter));
  const Color ink(0.1f, 0.12f, 0.18f, 1), soft(0.35f, 0.38f, 0.45f, 1);
  GUI::Label(Rect{card.x, card.y + ch * 0.12f, card.width, ch * 0.3f}, "Advertisement",
             Style(nullptr, static_cast<int>(unit * 0.085f), ink, TextAnchor::MiddleCenter));
  GUI::Label(Rect{card.x, card.y + ch * 0.44f, card.width, ch * 0.16f}, kind,
             Style(nullptr, static_cast<int>(unit * 0.04f), soft, TextAnchor::MiddleCenter));
  GUI::Label(Rect{card.x, card.y + ch * 0.64f, card.width, ch * 0.24f}, countdown,
             Style(nullptr, static_cast<int>(unit * 0.06f), ink, TextAnchor::MiddleCenter));
  const float bw = unit * 0.22f, bh = unit * 0.09f;
  return GUI::Button(Rect{w - bw - unit * 0.04f, unit * 0.04f, bw, bh}, "Close",
                     Style(looks.close, static_cast<int>(unit * 0.045f), Color::white(), TextAnchor::MiddleCenter));
}

std::string Seconds(float remaining) {
  const int s = static_cast<int>(std::ceil(remaining));
  return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

}  // namespace

void DrawDesktopAdverts(DesktopHost& host) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0) return;
  GUI::ResetState();
  const float unit = std::min(w, h);

  if (host.bannerShown()) {
    // At least 40 high, so the text stays readable in small windows: a shorter side of 800 gives
    // 64, and one below 500 gives 40.
    const float bh = std::max(40.f, unit * 0.08f);
    GUI::Box(Rect{0, h - bh, w, bh}, "Advertisement banner",
             Style(Looks().banner, static_cast<int>(bh * 0.4f), Color(1, 1, 1, 0.85f), TextAnchor::MiddleCenter));
  }

  if (host.interstitial().showing()) {
    const float left = host.interstitial().remaining();
    // Reaching zero only changes the text; the screen stays up until its button is pressed. The
    // button also works while the countdown is still running.
    const std::string countdown = left > 0 ? Seconds(left) + " left" : "Finished: close it to play on";
    if (AdvertScreen(w, h, "A short break between games", countdown)) host.CloseInterstitial();
  }

  // Drawn last, so it covers the banner and an interstitial if they show at the same time.
  if (host.rewarded().showing()) {
    // Closing before the end forfeits the reward.
    if (AdvertScreen(w, h, "Watch to the end for your reward",
                     "Reward in " + Seconds(host.rewarded().remaining())))
      host.CloseRewarded();
  }
}

}  // namespace eng
