/*
 * Checks when coroutines on a component resume, by logging each step with the frame it ran in.
 * Each test starts them by hand on one Stepper, then drives the engine with Frame calls of 0.02 s.
 * The first call runs as frame 0, so the nth call logs n - 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

using namespace eng;

namespace {

struct Stepper : Component {
  std::vector<std::string> log;
  bool flag = false;
  Routine Run() {
    log.push_back("begin@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.1f};
    log.push_back("after0.1@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(Time::frameCount()));
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag@" + std::to_string(Time::frameCount()));
  }
  Routine Real() {
    co_await WaitForSecondsRealtime{0.1f};
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
};
DH_COMPONENT(Stepper) {}

class Routines : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
  Stepper* s = engine.world().CreateObject("S")->AddComponent<Stepper>();
};

}  // namespace

TEST_F(Routines, WaitsInScaledTimeFramesAndConditions) {
  s->StartCoroutine(s->Run());
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0"})) << "runs to its first wait at once";
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);  // t = 0.1 at frame 4
  EXPECT_EQ(s->log.back(), "after0.1@4");
  engine.Frame(0.02f);
  EXPECT_EQ(s->log.back(), "next@5");
  // Frames 6 to 8 find the flag false and add nothing; once set, it is seen by the tenth call,
  // frame 9.
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  EXPECT_EQ(s->log.size(), 3u);
  s->flag = true;
  engine.Frame(0.02f);
  EXPECT_EQ(s->log.back(), "flag@9");
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealtime) {
  Time::SetTimeScale(0.f);
  s->StartCoroutine(s->Run());
  s->StartCoroutine(s->Real());
  for (int i = 0; i < 30; ++i) engine.Frame(0.02f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"begin@0", "real@4"}));
  Time::SetTimeScale(1.f);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  // Frames 0 to 29 counted nothing towards the scaled wait, so its whole 0.1 s takes frames 30 to
  // 34.
  EXPECT_EQ(s->log.back(), "after0.1@34");
}

TEST_F(Routines, StopByHandleDeactivationOrDestruction) {
  auto h = s->StartCoroutine(s->Run());
  EXPECT_TRUE(h.running());
  s->StopCoroutine(h);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_EQ(s->log.size(), 1u);
  EXPECT_FALSE(h.running());

  s->log.clear();
  h = s->StartCoroutine(s->Run());
  s->gameObject().SetActive(false);
  // Active again at once, so a missing second line means the routine was stopped, not merely held
  // while the object was inactive.
  s->gameObject().SetActive(true);
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_EQ(s->log.size(), 1u) << "deactivation stops routines";

  s->log.clear();
  h = s->StartCoroutine(s->Run());
  Destroy(&s->gameObject());
  // The component is gone after these frames, so only the handle is asked.
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(h.running());
}
