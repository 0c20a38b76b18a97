// The battery drain and its refill advert, the countdown and its label, and
// the wall clock.
#include <string>

#include "RulesFixture.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "missions/ClockAnimator.h"

namespace {

// The two numbers are spliced into the text as the countdown's starting time. Both labels begin as
// "-", so a test can tell a label that was written from one that was left alone. Paths start at
// the scene's root, so renaming an object means changing the paths the tests use too.
std::string Scene(int minutes, int seconds) {
  return R"(objects:
  - name: Battery
    components:
      - type: Text
        text: "-"
      - type: BettryScripts
        BettryText: /Battery
  - name: Countdown
    components:
      - type: Text
        text: "-"
      - type: TimeDownTime
        Minutes: )" + std::to_string(minutes) + R"(
        Seconds: )" + std::to_string(seconds) + R"(
  - name: Clock
    components:
      - type: ClockAnimator
        hours: /Clock/Hours
        minutes: /Clock/Minutes
        seconds: /Clock/Seconds
    children:
      - name: Hours
      - name: Minutes
      - name: Seconds
)";
}

class BatteryCountdown : public RulesFixture {
 protected:
  void Load(int minutes = 2, int seconds = 30) { LoadMission(Scene(minutes, seconds)); }
  std::string BatteryLabel() { return Comp<eng::Text>("/Battery")->text; }
  std::string CountdownLabel() { return Comp<eng::Text>("/Countdown")->text; }
  TimeDownTime& countdown() { return *Comp<TimeDownTime>("/Countdown"); }
};

// 2:30 is 2 × 60 + 30 = 150 s. The first frame takes off 0.02 s, which leaves 149.98 s, and whole
// seconds are rounded down, so the label already reads 2:29.
TEST_F(BatteryCountdown, CountdownStartsFromTheSceneValuesOnCreation) {
  Load(2, 30);
  // Set when the component is created, before any start step or frame.
  EXPECT_FLOAT_EQ(TimeDownTime::m_leftTime, 150.f);
  EXPECT_FLOAT_EQ(countdown().GetInitialTime(), 150.f);
  Frame();
  EXPECT_EQ(CountdownLabel(), "2:29");
  EXPECT_EQ(countdown().Minutes, 2);
  EXPECT_EQ(countdown().Seconds, 29);
}

TEST_F(BatteryCountdown, CountdownLabelFormats) {
  Load();
  // The label shows the time after a 0.02 s frame: 60.01 becomes 59.99 and reads 0:59. Below 0 the
  // label switches to a fixed text, while Minutes becomes floor(-0.01 / 60) = -1.
  const struct { float before; const char* label; int minutes, seconds; } cases[] = {
      {125.52f, "2:05", 2, 5},  {9.52f, "0:09", 0, 9},   {720.52f, "12:00", 12, 0},
      {60.01f, "0:59", 0, 59},  {61.02f, "1:01", 1, 1},  {0.05f, "0:00", 0, 0},
      // The frame that crosses 0.
      {0.01f, "Time : 0:00", -1, 59},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TimeDownTime::m_leftTime = c.before;
    Frame();
    EXPECT_EQ(CountdownLabel(), c.label);
    EXPECT_EQ(countdown().Minutes, c.minutes);
    // A time just below 0 keeps the remainder's sign: floor(-0.01 mod 60) is -1.
    EXPECT_EQ(countdown().Seconds, c.minutes < 0 ? -1 : c.seconds);
  }
}

TEST_F(BatteryCountdown, TimesUpFromTheCrossingFrameOnAndTheCountdownStops) {
  Load(0, 1);
  Run(0.98f);
  EXPECT_FALSE(Logged("Times Up"));
  EXPECT_EQ(CountdownLabel(), "0:00");
  Frame();  // 1.00 s: lands at about 0, not yet below
  Frame();
  EXPECT_LT(TimeDownTime::m_leftTime, 0.f);
  EXPECT_GT(TimeDownTime::m_leftTime, -0.03f);
  EXPECT_EQ(CountdownLabel(), "Time : 0:00");
  const float stopped = TimeDownTime::m_leftTime;
  // Emptied so that the count below covers the next 0.1 s alone, which is five frames of 0.02 s.
  eng::Log::ClearCapture();
  Run(0.1f);
  EXPECT_EQ(TimeDownTime::m_leftTime, stopped) << "no further counting";
  EXPECT_EQ(Count("Times Up"), 5) << "once per frame";
}

// Exactly 0 is neither above 0, where the countdown runs, nor below it, where Times Up is logged,
// so the label keeps the text it had in the scene.
TEST_F(BatteryCountdown, CountdownOfZeroNeverCountsOrLogs) {
  Load(0, 0);
  Run(0.2f);
  EXPECT_EQ(TimeDownTime::m_leftTime, 0.f);
  EXPECT_EQ(CountdownLabel(), "-");
  EXPECT_FALSE(Logged("Times Up"));
}

TEST_F(BatteryCountdown, BatteryDrainsOneUnitPerSecondAndIsStored) {
  Load();
  // The start step shows the full label before the first drain.
  engine->world().RunStarts();
  EXPECT_EQ(BatteryLabel(), "ThisBettry: 100");
  EXPECT_FLOAT_EQ(BettryScripts::BettryAmount, 100.f);
  Frame();
  EXPECT_NEAR(BettryScripts::BettryAmount, 99.98f, 1e-4f);
  EXPECT_EQ(BatteryLabel(), "99");
  Run(10.f);
  EXPECT_NEAR(BettryScripts::BettryAmount, 89.98f, 5e-3f);
  EXPECT_EQ(BatteryLabel(), "89");
  // The store holds the value from before this frame's drain.
  Frame();
  // The battery itself is at about 89.96 by now. The tolerance of 0.005 is smaller than one
  // frame's drain of 0.02, so the check can tell the two values apart.
  EXPECT_NEAR(eng::Settings::GetFloat("BettryAmountForPlayerPref"), 89.98f, 5e-3f);
}

TEST_F(BatteryCountdown, EmptyBatteryEndsBelowZeroAndKeepsItsLastLabel) {
  Load();
  Frame();
  // The rows run in order on one label: the first writes "0" and the later ones expect it to be
  // there still. A frame of 0.25 s drains 0.25, so 0.2 ends at -0.05 and is not held at 0.
  const struct { float before; float dt; float after; const char* label; } steps[] = {
      {0.7f, 0.25f, 0.45f, "0"},   // truncated toward zero
      {0.2f, 0.25f, -0.05f, "0"},  // runs out: the label keeps its text
      {-0.1f, 0.25f, -0.1f, "0"},  // not above 0: no more drain
      {0.f, 0.25f, 0.f, "0"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.before);
    BettryScripts::BettryAmount = s.before;
    Frame(s.dt);
    EXPECT_NEAR(BettryScripts::BettryAmount, s.after, 1e-5f);
    EXPECT_EQ(BatteryLabel(), s.label);
  }
}

TEST_F(BatteryCountdown, PauseHoldsBatteryAndCountdown) {
  Load();
  Run(1.f);
  const float battery = BettryScripts::BettryAmount;
  const float left = TimeDownTime::m_leftTime;
  eng::Time::SetTimeScale(0.f);
  Run(2.f);
  // Frames still run at time scale 0 but have no length, so the values must be exactly equal, not
  // merely near.
  EXPECT_EQ(BettryScripts::BettryAmount, battery);
  EXPECT_EQ(TimeDownTime::m_leftTime, left);
  eng::Time::SetTimeScale(1.f);
  Run(1.f);
  EXPECT_NEAR(BettryScripts::BettryAmount, battery - 1.f, 1e-3f);
  EXPECT_NEAR(TimeDownTime::m_leftTime, left - 1.f, 1e-3f);
}

TEST_F(BatteryCountdown, WatchedRefillFillsTheBatteryAndShowsAHundred) {
  Load();
  Frame();
  BettryScripts::BettryAmount = 37.2f;
  Comp<BettryScripts>("/Battery")->BettryFullForButton();
  EXPECT_EQ(host().calls().back(), "GameVideo1(1)");
  // The reply arrives in the host step, after this frame's drain.
  for (int i = 0; i < 50 && BettryScripts::BettryAmount < 99.f; ++i) Frame();
  // The loop stops on the frame that brings the reply, so no drain has followed yet. One more
  // frame leaves 99.98, and the label drops to 99.
  EXPECT_FLOAT_EQ(BettryScripts::BettryAmount, 100.f);
  EXPECT_EQ(BatteryLabel(), "100");
  Frame();
  EXPECT_EQ(BatteryLabel(), "99");
}

TEST_F(BatteryCountdown, RefillAfterTheBatteryRanOutStartsTheDrainAgain) {
  Load();
  Frame();
  BettryScripts::BettryAmount = -0.1f;
  Comp<BettryScripts>("/Battery")->BettryFullForButton();
  Run(0.3f);
  // Above 99 shows that the refill arrived; below 100 shows that the drain, which rests below 0,
  // is running again.
  EXPECT_GT(BettryScripts::BettryAmount, 99.f);
  EXPECT_LT(BettryScripts::BettryAmount, 100.f);
}

TEST_F(BatteryCountdown, SkippedRefillLeavesTheBattery) {
  Restart("skip");
  Load();
  Frame();
  BettryScripts::BettryAmount = 37.2f;
  Comp<BettryScripts>("/Battery")->BettryFullForButton();
  Run(1.f);
  EXPECT_NEAR(BettryScripts::BettryAmount, 36.2f, 1e-3f);
}

TEST_F(BatteryCountdown, RefillWatchedAfterTheMissionSceneWentChangesNothing) {
  Load();
  Frame();
  Comp<BettryScripts>("/Battery")->BettryFullForButton();
  // The amount is static and outlives the scene. It is set after the request, so a late refill
  // would show as 100 and a drain still running as about 19.5.
  BettryScripts::BettryAmount = 20.f;
  engine->LoadSceneNow("ManuBackUp");
  Run(0.5f);
  EXPECT_FLOAT_EQ(BettryScripts::BettryAmount, 20.f);
  EXPECT_TRUE(engine->errors().empty());
}

TEST_F(BatteryCountdown, ClockHandsShowTheLocalTime) {
  eng::LocalDateTime now;
  now.hour = 14, now.minute = 7, now.second = 30;
  // The clock reads the local variable by reference, so changing it later moves the time the hands
  // see. Hands turn 30 degrees an hour and 6 a minute or second: 7 × 6 = 42 and 30 × 6 = 180. The
  // hour hand ignores the minutes, or 14:07 would give 63.5.
  engine->clock().now = [&now] { return now; };
  Load();
  Frame();
  auto z = [&](const char* hand) { return Obj(std::string("/Clock/") + hand)->transform().localEulerAngles(); };
  // 14 × 30 = 420 degrees, the same as 60.
  EXPECT_NEAR(z("Hours").z, 60.f, 1e-3f);
  EXPECT_NEAR(z("Minutes").z, 42.f, 1e-3f);
  EXPECT_NEAR(z("Seconds").z, 180.f, 1e-3f);
  for (const char* hand : {"Hours", "Minutes", "Seconds"}) {
    EXPECT_NEAR(z(hand).x, 0.f, 1e-3f) << hand;
    EXPECT_NEAR(z(hand).y, 0.f, 1e-3f) << hand;
  }

  // The next second moves the second hand only; a hand turned by anything
  // else is put back.
  now.second = 31;
  Obj("/Clock/Minutes")->transform().SetLocalRotation(eng::Euler(0.f, 0.f, 5.f));
  Frame();
  EXPECT_NEAR(z("Seconds").z, 186.f, 1e-3f);
  EXPECT_NEAR(z("Minutes").z, 42.f, 1e-3f);
  EXPECT_NEAR(z("Hours").z, 60.f, 1e-3f);
}

}  // namespace
