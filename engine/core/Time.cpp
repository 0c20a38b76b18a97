/*
 * Turns each frame's real duration into capped, scaled time and a count of physics steps, and
 * serves the current engine's clock to game code. Advance carries leftover scaled time from call
 * to call. While inFixedStep is set, deltaTime and time give fixed-step values instead of frame
 * values.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

int Clock::Advance(float unscaledDt) {
  float u = std::max(0.f, std::min(unscaledDt, maximumDeltaTime));
  unscaledDeltaTime = u;
  deltaTime = u * timeScale;
  time += deltaTime;
  unscaledTime += u;
  if (fixedDeltaTime <= 0.f) return 0;
  fixedAccumulator_ += deltaTime;
  // The small addend counts a step that rounding left just short. With steps of 0.02, 0.05 gives 2
  // and carries 0.01.
  int steps = static_cast<int>(std::floor(fixedAccumulator_ / fixedDeltaTime + 1e-7));
  // Never more physics steps than one capped frame can hold.
  int maxSteps = static_cast<int>(std::ceil(maximumDeltaTime / fixedDeltaTime));
  if (steps > maxSteps) steps = maxSteps;
  fixedAccumulator_ -= steps * static_cast<double>(fixedDeltaTime);
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  // A backlog beyond the cap is dropped: at timeScale 4, a 0.25 frame owes 50 steps of 0.02, runs
  // 13 and forgets the remaining 0.74.
  if (fixedAccumulator_ > fixedDeltaTime * 2.0) fixedAccumulator_ = 0;
  return steps;
}

// The clock is read every frame (the wall clock's hands); the conversion to
// local time, the costly part, is done once a second.
static LocalDateTime SystemNow() {
  static std::time_t last = -1;
  static LocalDateTime cached;
  std::time_t t = std::time(nullptr);
  if (t != last) {
    std::tm tm{};
    localtime_r(&t, &tm);
    cached = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    last = t;
  }
  return cached;
}

namespace Time {
static Clock& C() { return Engine::current().clock(); }
float deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
float fixedDeltaTime() { return C().fixedDeltaTime; }
void SetFixedDeltaTime(float dt) { if (dt > 0) C().fixedDeltaTime = dt; }
float timeScale() { return C().timeScale; }
// Zero stops scaled time and the fixed steps; unscaled time runs on.
void SetTimeScale(float s) { C().timeScale = std::max(0.f, s); }
float time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float unscaledTime() { return static_cast<float>(C().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(C().unscaledTime); }
float maximumDeltaTime() { return C().maximumDeltaTime; }
int frameCount() { return Engine::current().frameCount(); }
LocalDateTime Now() { return C().now ? C().now() : SystemNow(); }
}  // namespace Time

}  // namespace eng
