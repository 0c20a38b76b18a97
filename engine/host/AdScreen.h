#pragma once
// The desktop stand-in for an advert: a screen with a countdown and a close
// button. A rewarded video pays out only when its countdown runs out; closing
// it early pays nothing. An interstitial just waits to be closed.
#include <string>

namespace eng {

class AdScreen {
 public:
  enum class Kind { Rewarded, Interstitial };
  enum class Outcome { None, Watched, Closed };

  void Open(Kind kind, double now, float length, std::string rewardArg = {});
  // Advances to `now`. Returns Watched once, the moment a rewarded video has
  // played to its end (the screen then closes itself).
  Outcome Advance(double now);
  // The close button. Returns Closed if a screen was showing.
  Outcome Close();

  bool showing() const { return showing_; }
  Kind kind() const { return kind_; }
  float remaining() const { return remaining_; }
  const std::string& rewardArg() const { return rewardArg_; }

 private:
  Kind kind_ = Kind::Interstitial;
  bool showing_ = false;
  double endsAt_ = 0;
  float remaining_ = 0;
  std::string rewardArg_;
};

}  // namespace eng
