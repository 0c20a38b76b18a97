/*
 * Runs one advert's countdown on times the caller passes in; once Advance or Close has ended it,
 * both return None until the next Open.
 */
#include "engine/host/AdScreen.h"

#include <algorithm>

namespace eng {

void AdScreen::Open(Kind kind, double now, float length, std::string rewardArg) {
  kind_ = kind;
  showing_ = true;
  // A negative length counts as zero: now 10 and length -3 end at 10.
  endsAt_ = now + std::max(0.f, length);
  remaining_ = static_cast<float>(endsAt_ - now);
  rewardArg_ = std::move(rewardArg);
}

AdScreen::Outcome AdScreen::Advance(double now) {
  if (!showing_) return Outcome::None;
  remaining_ = static_cast<float>(std::max(0.0, endsAt_ - now));
  if (kind_ == Kind::Rewarded && now >= endsAt_) {
    showing_ = false;
    return Outcome::Watched;
  }
  return Outcome::None;
}

AdScreen::Outcome AdScreen::Close() {
  if (!showing_) return Outcome::None;
  showing_ = false;
  return Outcome::Closed;
}

}  // namespace eng
