// Named axes and buttons: smoothing, snap, raw values, dead zones, the mouse
// and pad sides, the axis file and its errors.
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "InputFixture.h"

using namespace eng;

namespace {

// The tests' own axis table. At the 0.1 s step used by default, Steer and Loose climb 0.2 per
// frame under a held key and fall 0.4 per frame after release; Loose leaves out snap and the dead
// zone, so the pair shows what those two settings change. Steer and Shoot each appear twice, to
// test how entries sharing a name are combined.
constexpr const char* kAxes = R"(
axes:
  - {name: Steer, positive: D, negative: A, gravity: 4, sensitivity: 2, snap: true, dead: 0.05}
  - {name: Loose, positive: D, negative: A, gravity: 4, sensitivity: 2}
  - {name: Steer, type: pad, axis: LeftX, dead: 0.2}
  - {name: Climb, type: pad, axis: 3, dead: 0.2, sensitivity: 2, invert: true}
  - {name: Look X, type: mouse, axis: X, sensitivity: 0.1}
  - {name: Look Y, type: mouse, axis: Y, sensitivity: 0.1}
  - {name: Wheel, type: mouse, axis: Wheel, sensitivity: 0.5}
  - {name: Shoot, positive: LeftControl, altPositive: Mouse0}
  - {name: Shoot, positive: JoystickButton0}
)";

// Puts the table above in place before each test. Tests written on InputTest directly run with the
// shipped axis file instead.
struct AxesTest : InputTest {
  void SetUp() override { input->LoadAxesText(kAxes, "axes.yaml"); }
};

}  // namespace

TEST_F(AxesTest, KeyAxisRampsBySensitivityAndFallsByGravity) {
  input->KeyEvent(KeyCode::D, true);
  // Sensitivity 2 over 0.1 s adds 0.2 per frame, while the raw value is at its target from the
  // first frame.
  const float rise[] = {0.2f, 0.4f, 0.6f};
  for (float want : rise) {
    Step();
    EXPECT_NEAR(Input::GetAxis("Steer"), want, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 1.f);
  }
  // Three more steps would give 1.2 if the ramp were not held at the target.
  Step(3);
  EXPECT_NEAR(Input::GetAxis("Steer"), 1.f, 1e-5f) << "the value stops at the target";

  input->KeyEvent(KeyCode::D, false);
  Step();
  // One frame of gravity takes off 4 * 0.1, so 1 becomes 0.6.
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.6f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.f);
  // From 0.6 the next steps would give 0.2 and then -0.2; the second has to end at exactly 0.
  Step(2);
  EXPECT_EQ(Input::GetAxis("Steer"), 0.f) << "gravity stops at 0, it does not overshoot";
}

// Axes at rest at their targets while a key stays held must start again as
// soon as any key changes, whichever axis it drives.
TEST_F(AxesTest, AxesAtRestUnderAHeldKeyMoveAgainWhenAnotherKeyChanges) {
  input->KeyEvent(KeyCode::D, true);
  // Five steps bring Steer and Loose to 1; the others leave them resting there with the key still
  // down.
  Step(8);  // Steer and Loose at 1, Shoot at 0: nothing moves any more
  ASSERT_EQ(Input::GetAxis("Steer"), 1.f);
  input->KeyEvent(KeyCode::LeftControl, true);
  Step();
  EXPECT_NEAR(Input::GetAxis("Shoot"), 0.1f, 1e-5f) << "sensitivity 1 at 0.1 s";
  EXPECT_EQ(Input::GetAxis("Steer"), 1.f);
  // Shoot stands at 0.1 and needs nine more steps to reach 1, so twelve leave every key axis at
  // rest again.
  Step(12);
  input->KeyEvent(KeyCode::D, false);
  Step(1, 0.05f);
  EXPECT_NEAR(Input::GetAxis("Loose"), 0.8f, 1e-5f) << "gravity 4 at 0.05 s";
  EXPECT_EQ(Input::GetAxis("Shoot"), 1.f);
  input->KeyEvent(KeyCode::A, true);
  Step(1, 0.05f);
  // Steer had fallen to 0.8. Pressing A drops it to 0, and sensitivity 2 over 0.05 s then gives
  // -0.1.
  EXPECT_NEAR(Input::GetAxis("Steer"), -0.1f, 1e-5f) << "snap, then one step towards -1";
}

TEST_F(AxesTest, OppositeKeySnapsToZeroOnlyWhenAsked) {
  input->KeyEvent(KeyCode::D, true);
  Step(3);  // both at 0.6
  input->KeyEvent(KeyCode::D, false);
  input->KeyEvent(KeyCode::A, true);
  Step();
  EXPECT_NEAR(Input::GetAxis("Steer"), -0.2f, 1e-5f) << "snap: jump to 0, then one step towards -1";
  // The opposite key pulls at the sensitivity rate, 0.6 - 0.2 = 0.4. Gravity applies with no
  // direction held and would have given 0.2.
  EXPECT_NEAR(Input::GetAxis("Loose"), 0.4f, 1e-5f) << "no snap: one step back from 0.6";
  EXPECT_EQ(Input::GetAxisRaw("Steer"), -1.f);

  input->KeyEvent(KeyCode::D, true);  // both held: no direction
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.f);
}

TEST_F(AxesTest, DeadZoneHidesSmallKeyValues) {
  // Sensitivity 2 at dt 0.02 reaches 0.04, under the 0.05 dead zone.
  input->KeyEvent(KeyCode::D, true);
  // A shorter step than usual, because one of 0.1 s would pass the dead zone at once.
  Step(1, 0.02f);
  EXPECT_EQ(Input::GetAxis("Steer"), 0.f);
  EXPECT_NEAR(Input::GetAxis("Loose"), 0.04f, 1e-5f);
  Step(1, 0.02f);
  // Reads 0.08, the sum of both steps: the dead zone hides the value from the reader while the
  // ramp goes on underneath. Nothing is subtracted either, unlike on a pad axis.
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.08f, 1e-5f);
}

TEST_F(AxesTest, PadAxisCutsTheDeadZoneAndRescales) {
  // One pad value goes to both axes. For 0.6 the cut and rescale give 0.5; Steer reads that, while
  // Climb multiplies it by 2 and flips the sign to get -1. The last row shows that sensitivity may
  // carry a pad axis past 1.
  struct Case { float pad, steer, climb; };
  const Case cases[] = {
      {0.1f, 0.f, 0.f},     // inside the dead zone
      {0.6f, 0.5f, -1.f},   // (0.6 - 0.2) / 0.8, climb doubled and inverted
      {-0.6f, -0.5f, 1.f},
      {1.f, 1.f, -2.f},
  };
  for (const Case& c : cases) {
    input->PadAxis(0, c.pad);
    // The same axis that the table gives as number 3 for Climb. The return value tells whether the
    // name is known.
    EXPECT_TRUE(input->PadAxis("RightY", c.pad));
    // A single step is enough, since pad axes follow the stick without a ramp.
    Step();
    EXPECT_NEAR(Input::GetAxis("Steer"), c.steer, 1e-5f) << c.pad;
    EXPECT_NEAR(Input::GetAxis("Climb"), c.climb, 1e-5f) << c.pad;
  }
  EXPECT_FALSE(input->PadAxis("Throttle", 1.f));
}

TEST_F(AxesTest, NameSharedByKeysAndPadReadsTheLarger) {
  input->PadAxis(0, -0.6f);  // -0.5 after the dead zone
  input->KeyEvent(KeyCode::D, true);
  Step();  // keys at 0.2
  // Larger means by magnitude: -0.5 beats 0.2 although it is the smaller number.
  EXPECT_NEAR(Input::GetAxis("Steer"), -0.5f, 1e-5f);
  Step(2);  // keys at 0.6
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.6f, 1e-5f);
}

TEST_F(AxesTest, MouseAxesFollowMotionWheelAndFingerDrag) {
  input->MouseMove(100, 100);  // the first position gives no motion
  Step();
  EXPECT_EQ(Input::GetAxis("Look X"), 0.f);

  input->MouseMove(110, 95);
  // Motion adds up over the frame: x goes from 100 to 120 and y from 100 to 90, and times 0.1 this
  // gives 2 and -1.
  input->MouseMove(120, 90);
  input->MouseWheel(1);
  input->MouseWheel(2);
  Step();
  EXPECT_NEAR(Input::GetAxis("Look X"), 2.f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Look Y"), -1.f, 1e-5f);
  // Wheel events add up as well: (1 + 2) * 0.5.
  EXPECT_NEAR(Input::GetAxis("Wheel"), 1.5f, 1e-5f);
  EXPECT_EQ(Input::mousePosition(), Vector2(120, 90));

  Step();
  EXPECT_EQ(Input::GetAxis("Look X"), 0.f) << "motion lasts one frame";
  EXPECT_EQ(Input::GetAxis("Wheel"), 0.f);

  // The finger lands far from the last mouse position; that jump must not count as motion.
  input->TouchEvent(0, TouchPhase::Began, 10, 10);
  Step();
  EXPECT_EQ(Input::GetAxis("Look X"), 0.f) << "touching down is no drag";
  input->TouchEvent(0, TouchPhase::Moved, 40, 30);
  Step();
  // The drag is measured from the touch-down point: 30 * 0.1 across and 20 * 0.1 in y.
  EXPECT_NEAR(Input::GetAxis("Look X"), 3.f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Look Y"), 2.f, 1e-5f);
}

TEST_F(AxesTest, ButtonReadsPositiveKeysOfEveryEntry) {
  // The positive and the alternative key of the first Shoot entry, then the key of the second.
  const KeyCode keys[] = {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::JoystickButton0};
  for (KeyCode k : keys) {
    input->KeyEvent(k, true);
    Step();
    EXPECT_TRUE(Input::GetButton("Shoot")) << KeyName(k);
    EXPECT_TRUE(Input::GetButtonDown("Shoot")) << KeyName(k);
    // Each key is let go before the next one is pressed, so each has to produce its own down and
    // up edges.
    input->KeyEvent(k, false);
    Step();
    EXPECT_FALSE(Input::GetButton("Shoot")) << KeyName(k);
    EXPECT_TRUE(Input::GetButtonUp("Shoot")) << KeyName(k);
  }
  input->KeyEvent(KeyCode::A, true);  // a negative key is no button press
  Step();
  EXPECT_FALSE(Input::GetButton("Steer"));
}

TEST_F(AxesTest, UnknownNameReadsZeroAndIsReportedOnce) {
  Step();
  EXPECT_EQ(Input::GetAxis("Nope"), 0.f);
  EXPECT_FALSE(Input::GetButton("Nope"));
  // Two reads of the same unknown name, one as an axis and one as a button, still make a single
  // error.
  EXPECT_EQ(engine->errors().size(), 1u);
  EXPECT_TRUE(HasError("'Nope'"));
}

TEST_F(AxesTest, BadAxisFilesNameTheLine) {
  struct Case { const char* yaml; int line; const char* says; };
  const Case cases[] = {
      {"axes:\n  - {name: X, positive: Dee}\n", 2, "unknown key 'Dee'"},
      {"axes:\n  - name: X\n    type: stick\n", 3, "type is key, mouse or pad"},
      {"axes:\n  - name: X\n    sensitivty: 2\n", 3, "unknown setting 'sensitivty'"},
      {"axes:\n  - {name: X}\n  - {positive: A}\n", 3, "needs a name"},
      {"axes:\n  - {name: X, type: pad, axis: Throttle}\n", 2, "unknown pad axis"},
      {"axes:\n  - {name: X, type: mouse, axis: Z}\n", 2, "a mouse axis is X, Y or Wheel"},
      {"axes:\n  - {name: X, gravity: fast}\n", 2, "'gravity' expects a number"},
      {"axes:\n  - {name: X, dead: 1}\n", 2, "'dead' runs from 0"},
      {"axes:\n  - {name: X, snap: yes please}\n", 2, "'snap' expects true or false"},
      {"axes:\n  - {name: X, axis: 1}\n", 2, "'axis' belongs to mouse and pad"},
      {"axis:\n  - {name: X}\n", 1, "expected a list under 'axes:'"},
      {"axes:\n  - {name: X\n", 3, ""},  // broken yaml
  };
  for (const Case& c : cases) {
    try {
      input->LoadAxesText(c.yaml, "bad.yaml");
      // Reached only when the load did not throw, which means the bad file was accepted.
      ADD_FAILURE() << "accepted: " << c.yaml;
    } catch (const InputError& e) {
      std::string msg = e.what();
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with the file name and the right line.
      EXPECT_EQ(msg.rfind("bad.yaml:" + std::to_string(c.line) + ": ", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
  // A failed load keeps the axes that were there.
  EXPECT_TRUE(input->HasAxis("Steer"));
}

// The shipped content/input.yaml: exactly the names the game reads, and the
// bindings the desktop and pad controls rely on.
TEST_F(InputTest, ShippedAxesAreTheGamesNames) {
  const std::set<std::string> names = {"Horizontal", "Vertical", "Vertical2", "Mouse X", "Mouse Y",
                                       "Fire1",      "Fire2",    "bty",       "drop",    "ccam"};
  // A set, because several entries may share a name. Comparing for equality catches a missing name
  // as well as an extra one.
  std::set<std::string> shipped;
  for (const AxisDef& d : input->axes()) shipped.insert(d.name);
  EXPECT_EQ(shipped, names);

  struct Bind { KeyCode key; const char* button; };
  const Bind binds[] = {{KeyCode::Space, "Fire1"}, {KeyCode::Mouse0, "Fire1"}, {KeyCode::JoystickButton0, "Fire1"},
                        {KeyCode::Q, "Fire2"}, {KeyCode::Mouse1, "Fire2"}, {KeyCode::JoystickButton2, "Fire2"}};
  for (const Bind& b : binds) {
    // Bindings are pressed one at a time, so a button that goes down can only be due to the key
    // under test.
    input->KeyEvent(b.key, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown(b.button)) << KeyName(b.key);
    input->KeyEvent(b.key, false);
    Step();
  }
  // The drop and camera keys are read as keys on release; binding them to the
  // on-screen buttons' names would act twice on one press.
  input->KeyEvent(KeyCode::F, true);
  input->KeyEvent(KeyCode::C, true);
  Step();
  EXPECT_FALSE(Input::GetButton("drop"));
  EXPECT_FALSE(Input::GetButton("ccam"));

  // Forward is -1 on the stick but Vertical must read +1, so the shipped entry has to invert it.
  input->PadAxis("LeftY", -1.f);  // stick pushed forward
  input->KeyEvent(KeyCode::RightArrow, true);
  // The arrow key needs a few frames to ramp up to full, while the pad value is there from the
  // first.
  Step(5);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f, 1e-5f);
  // Every name read above must be defined, since reading an unknown one would have added an error.
  EXPECT_TRUE(engine->errors().empty());
}
