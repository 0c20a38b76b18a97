#include "missions/TimeDownTime.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"

DH_COMPONENT(TimeDownTime) {
  t.field("Minutes", &TimeDownTime::Minutes);
  t.field("Seconds", &TimeDownTime::Seconds);
  t.needsOnObject<eng::Text>("a text label");
}

void TimeDownTime::Awake() {
  m_text = eng::Ref<eng::Text>(GetComponent<eng::Text>());
  m_leftTime = GetInitialTime();
}

float TimeDownTime::GetInitialTime() const { return static_cast<float>(Minutes * 60 + Seconds); }

int TimeDownTime::GetLeftMinutes() const { return static_cast<int>(std::floor(m_leftTime / 60.f)); }

// fmod keeps the sign of the time left, so a countdown just past 0 reads -1.
int TimeDownTime::GetLeftSeconds() const { return static_cast<int>(std::floor(eng::Mathf::Mod(m_leftTime, 60.f))); }

// "2:05": runs every frame, so no printf.
std::string TimeDownTime::Clock(int minutes, int seconds) {
  if (minutes < 0 || seconds < 0 || seconds > 59) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", minutes, seconds);
    return buf;
  }
  std::string s = std::to_string(minutes);
  s += ':';
  s += static_cast<char>('0' + seconds / 10);
  s += static_cast<char>('0' + seconds % 10);
  return s;
}

void TimeDownTime::Update() {
  if (m_leftTime > 0) {
    m_leftTime -= eng::Time::deltaTime();
    Minutes = GetLeftMinutes();
    Seconds = GetLeftSeconds();
    if (eng::Text* label = m_text.get()) {
      if (m_leftTime > 0) {
        // The text changes once a second: made again only when the time shown
        // changes or the label reads something else (writing what it reads
        // changes nothing).
        if (Minutes != shownMinutes_ || Seconds != shownSeconds_ || label->text.get() != shown_) {
          shown_ = Clock(Minutes, Seconds);
          shownMinutes_ = Minutes;
          shownSeconds_ = Seconds;
          label->text = shown_;
        }
      } else {
        label->text = "Time : 0:00";
      }
    }
  }
  if (m_leftTime < 0) Debug::Log("Times Up");
}
