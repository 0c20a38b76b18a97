#pragma once
// Frame time, scaled and unscaled; the fixed step; the global time scale; the
// device's local date and time (replaceable for tests).
#include <chrono>
#include <ctime>
#include <functional>

namespace eng {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  float deltaTime = 0;           // scaled
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;  // scaled seconds per physics step
  float maximumDeltaTime = 0.25f;
  float timeScale = 1;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // real seconds since start
  double fixedTime = 0;
  bool inFixedStep = false;
  std::function<LocalDateTime()> now;  // device clock; tests replace it

  // Advances by one frame; returns the number of fixed steps due.
  int Advance(float unscaledDt);

 private:
  double fixedAccumulator_ = 0;
};

// Game code reads time through these.
namespace Time {
float deltaTime();  // inside a fixed step: the fixed step length
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float dt);
float timeScale();
void SetTimeScale(float s);
float time();
float unscaledTime();
float realtimeSinceStartup();
float maximumDeltaTime();
int frameCount();
LocalDateTime Now();
}  // namespace Time

}  // namespace eng
