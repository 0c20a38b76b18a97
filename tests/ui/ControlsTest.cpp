/*
 * Drives an on-screen joystick and a touch button with simulated mouse and finger input and reads
 * the result through Input, as game code would. The fixture builds both controls on the canvas and
 * runs one frame before the test body starts. Tests set pointer positions first and then step,
 * since a change shows only after frames have run.
 */
#include "UIFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchButton.h"

using namespace eng;

namespace {

struct ControlsTest : UITest {
  GameObject* stick = Box("JoyStickControl", canvas, 100, 400, 200, 200);  // centre (200, 500)
  Joystick* joy = stick->AddComponent<Joystick>();
  // Covers x 1000 to 1120 and y 500 to 620, so the presses at (1050, 550) land inside.
  GameObject* drop = Box("Drop", canvas, 1000, 500, 120, 120);
  TouchButton* dropButton = drop->AddComponent<TouchButton>();
  ControlsTest() {
    dropButton->buttonName = "drop";
    Step();
  }
};

TEST_F(ControlsTest, JoystickPushedRightReadsHorizontalNearOne) {
  MouseDown(200, 500);
  Step();
  MouseAt(300, 500);  // the right edge
  Step(2);            // the virtual axis reaches input at the next frame
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.f, 1e-3);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.f, 1e-3);
  // Screen y grows downwards: (500 - 450) / 100 gives +0.5 on the vertical axis.
  MouseAt(200, 450);  // half-way up
  Step(2);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.f, 1e-3);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-3);
  MouseAt(900, 0);  // far outside: held on, clamped to the circle
  Step(2);
  // The offset of (700, -500) is far longer than the radius of 100, so only its direction may
  // remain.
  EXPECT_NEAR(glm::length(joy->value()), 1.f, 1e-4);
  MouseUp(900, 0);
  Step(2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(ControlsTest, JoystickHiddenWhileHeldLetsGo) {
  Touch(0, TouchPhase::Began, 200, 500);
  Step();
  Touch(0, TouchPhase::Moved, 100, 500);
  Step(2);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.f, 1e-3);
  stick->SetActive(false);  // the pause button hides the joystick
  // No finger is lifted here, so hiding alone must return the axis from -1 to 0.
  Step(2);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(ControlsTest, TwoFingersDriveStickAndButtonTogether) {
  joy->horizontalAxis = "Steer";  // names are the scene's choice
  Touch(0, TouchPhase::Began, 200, 500);
  Touch(1, TouchPhase::Began, 1050, 550);
  Step();
  // 50 of the 100 units of radius, hence 0.5 on the renamed axis, while "Horizontal" stays at 0.
  Touch(0, TouchPhase::Moved, 250, 500);
  Step(2);
  EXPECT_TRUE(Input::GetButton("drop"));
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
  Touch(1, TouchPhase::Ended, 1050, 550);
  Step(2);
  EXPECT_FALSE(Input::GetButton("drop"));
  EXPECT_NEAR(Input::GetAxis("Steer"), 0.5f, 1e-3) << "the other finger still holds the stick";
}

TEST_F(ControlsTest, TouchButtonGivesOneDownEdgePerPress) {
  int downs = 0;
  MouseDown(1050, 550);
  // The button is held for five frames; the down edge may show in only one of them.
  for (int i = 0; i < 5; ++i) {
    Step();
    downs += Input::GetButtonDown("drop");
  }
  EXPECT_TRUE(Input::GetButton("drop"));
  MouseUp(1050, 550);
  bool sawUp = false;
  // The release reaches Input with a delay, so the up edge is looked for over several frames.
  for (int i = 0; i < 3; ++i) {
    Step();
    sawUp = sawUp || Input::GetButtonUp("drop");
  }
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(sawUp);
  EXPECT_FALSE(Input::GetButton("drop"));
}

}  // namespace
