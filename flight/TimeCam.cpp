/*
 * Press and release set the global time scale directly; after a release, Update raises it each
 * frame until it reaches 1, then clears timevar.
 */
#include "flight/TimeCam.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(TimeCam) {
  t.field("timevar", &TimeCam::timevar);
  t.method("CamBtnPress", &TimeCam::CamBtnPress).bound();
  t.method("CamBtnUp", &TimeCam::CamBtnUp).bound();
}

void TimeCam::Start() { eng::Time::SetTimeScale(1.f); }

void TimeCam::CamBtnPress() { eng::Time::SetTimeScale(kSlowScale); }

void TimeCam::CamBtnUp() {
  timevar = true;
  const float s = eng::Time::timeScale();
  // Released at 0.1, the scale jumps to 0.2 at once; at 1 or above it becomes exactly 1.
  eng::Time::SetTimeScale(s < 1.f ? s + kReleaseStep : 1.f);
}

void TimeCam::Update() {
  if (!timevar) return;
  // The last step may overshoot 1 a little; it is left there.
  eng::Time::SetTimeScale(eng::Time::timeScale() + eng::Time::deltaTime() * kRampRate);
  if (eng::Time::timeScale() >= 1.f) timevar = false;
}
