#include "missions/TimeDownTime.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(TimeDownTime) {
  t.field("Minutes", &TimeDownTime::Minutes);
  t.field("Seconds", &TimeDownTime::Seconds);
}

void TimeDownTime::Awake() {
  m_text = eng::Ref<eng::Text>(GetComponent<eng::Text>());
  m_leftTime = GetInitialTime();
}

float TimeDownTime::GetInitialTime() const { return static_cast<float>(Minutes * 60 + Seconds); }

int TimeDownTime::GetLeftMinutes() const { return static_cast<int>(std::floor(m_leftTime / 60.f)); }

// fmod keeps the sign of the time left, so a countdown just past 0 reads -1.
int TimeDownTime::GetLeftSeconds() const { return static_cast<int>(std::floor(std::fmod(m_leftTime, 60.f))); }

void TimeDownTime::Update() {
  if (m_leftTime > 0) {
    m_leftTime -= eng::Time::deltaTime();
    Minutes = GetLeftMinutes();
    Seconds = GetLeftSeconds();
    if (eng::Text* label = m_text.get()) {
      if (m_leftTime > 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d:%02d", Minutes, Seconds);
        label->text = buf;
      } else {
        label->text = "Time : 0:00";
      }
    }
  }
  if (m_leftTime < 0) Debug::Log("Times Up");
}
