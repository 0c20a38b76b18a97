#pragma once
// The mission countdown on its own label. Its length is set in the scene as
// minutes and seconds; it runs in game time and never restarts in a mission.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class TimeDownTime : public eng::Component {
 public:
  // Seconds left; the mission fails on time once this is below 0.
  static inline float m_leftTime = 0;

  int Minutes = 0;  // the start length's minutes, then the minutes left
  int Seconds = 0;  // the start length's seconds, then the seconds left
  eng::Ref<eng::Text> m_text;

  void Awake() override;
  void Update() override;

  float GetInitialTime() const;
  int GetLeftMinutes() const;
  int GetLeftSeconds() const;
  // The label's text for a time left: minutes, ":" and two-digit seconds.
  static std::string Clock(int minutes, int seconds);

 private:
  // The clock last written to the label, and the time it shows.
  std::string shown_;
  int shownMinutes_ = -1, shownSeconds_ = -1;
};
