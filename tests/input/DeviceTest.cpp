// The state of the frame as the device feeds it: key edges, touches and their
// phases, tilt, and the on-screen controls' virtual axes and buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "InputFixture.h"

using namespace eng;

namespace {

// The three answers the input system gives for a key in one frame. They are compared together
// because down and up may both be true while held is false, as after a quick tap.
struct KeyState { bool held, down, up; };

KeyState Read(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

// The text names the step that failed, as the reported position would be inside this helper for
// every caller.
void ExpectKey(KeyCode k, KeyState want, const char* when) {
  KeyState got = Read(k);
  EXPECT_EQ(got.held, want.held) << when;
  EXPECT_EQ(got.down, want.down) << when;
  EXPECT_EQ(got.up, want.up) << when;
}

}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  input->KeyEvent(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "events wait for the Input phase";
  // Step runs the frame whose Input phase takes up the queued events.
  Step();
  ExpectKey(KeyCode::Space, {true, true, false}, "pressed");
  EXPECT_TRUE(Input::anyKeyDown());
  input->KeyEvent(KeyCode::Space, true);  // key repeat while held
  Step();
  ExpectKey(KeyCode::Space, {true, false, false}, "held, repeat gives no second edge");
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  input->KeyEvent(KeyCode::Space, false);
  Step();
  ExpectKey(KeyCode::Space, {false, false, true}, "released");
  Step();
  ExpectKey(KeyCode::Space, {false, false, false}, "after");
  EXPECT_FALSE(Input::anyKey());

  // Pressed and released between two frames: both edges show in one frame.
  input->KeyEvent(KeyCode::F, true);
  // The key is no longer held when the frame reads it, but neither edge may be lost, or a quick
  // tap would go unnoticed.
  input->KeyEvent(KeyCode::F, false);
  Step();
  ExpectKey(KeyCode::F, {false, true, true}, "tap");
  EXPECT_FALSE(Input::anyKey());

  // Any key is held while one of several is.
  input->KeyEvent(KeyCode::A, true);
  input->KeyEvent(KeyCode::D, true);
  Step();
  input->KeyEvent(KeyCode::A, false);
  // If releases were counted without checking that the key is down, this one would cancel D's
  // press and anyKey would read false while D is still held.
  input->KeyEvent(KeyCode::A, false);  // a second release changes nothing
  Step();
  EXPECT_TRUE(Input::anyKey());
  input->KeyEvent(KeyCode::D, false);
  Step();
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, MouseAndPadButtonsAreKeys) {
  // Mouse and pad buttons arrive through calls of their own but are read back below as ordinary
  // KeyCodes as well.
  input->MouseButton(1, true);
  input->PadButton(3, true);
  input->MouseButton(7, true);  // no such button: dropped
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton3));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(7));
  input->MouseButton(1, false);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(InputTest, TouchesCarryPhaseAndDelta) {
  struct Expect { int finger; TouchPhase phase; Vector2 pos, delta; };
  // Compares the touches by index, so the order counts too: finger 3 stays ahead of finger 1
  // because it touched down first, not because of its id.
  auto check = [](std::initializer_list<Expect> want, const char* when) {
    // The assertion leaves the lambda on a wrong count, so the loop does not go on to compare
    // touches that do not exist.
    ASSERT_EQ(Input::touchCount(), static_cast<int>(want.size())) << when;
    int i = 0;
    for (const Expect& w : want) {
      Touch t = Input::GetTouch(i++);
      EXPECT_EQ(t.fingerId, w.finger) << when;
      EXPECT_EQ(t.phase, w.phase) << when << " finger " << w.finger;
      EXPECT_EQ(t.position, w.pos) << when << " finger " << w.finger;
      EXPECT_EQ(t.deltaPosition, w.delta) << when << " finger " << w.finger;
    }
  };
  using P = TouchPhase;
  input->TouchEvent(3, P::Began, 10, 20);
  Step();
  check({{3, P::Began, {10, 20}, {0, 0}}}, "down");

  // Only finger 1 sends an event here; finger 3, still down and silent, has to turn Stationary
  // with no movement.
  input->TouchEvent(1, P::Began, 500, 300);
  Step();
  check({{3, P::Stationary, {10, 20}, {0, 0}}, {1, P::Began, {500, 300}, {0, 0}}}, "second finger");

  input->TouchEvent(3, P::Moved, 15, 30);
  // Two moves in one frame give one touch with the last position and the whole distance: from (10,
  // 20) to (20, 35) is (10, 15).
  input->TouchEvent(3, P::Moved, 20, 35);
  input->TouchEvent(1, P::Stationary, 500, 300);
  Step();
  check({{3, P::Moved, {20, 35}, {10, 15}}, {1, P::Stationary, {500, 300}, {0, 0}}}, "moves add up");

  // The lift brings a new position, so the Ended touch still reports its last movement, 22 - 20 =
  // 2.
  input->TouchEvent(3, P::Ended, 22, 35);
  input->TouchEvent(1, P::Canceled, 500, 300);
  Step();
  check({{3, P::Ended, {22, 35}, {2, 0}}, {1, P::Canceled, {500, 300}, {0, 0}}}, "lifted");
  // A lifted finger is shown for one frame with its final phase and then leaves the list.
  Step();
  check({}, "gone the frame after");
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range reads an empty touch";
}

TEST_F(InputTest, TapWithinOneFrameStillShowsItsTouchDown) {
  input->TouchEvent(0, TouchPhase::Began, 40, 40);
  // Both events arrive before a frame has run. The end is held back one frame, so that code
  // waiting for Began sees the tap and then sees it end.
  input->TouchEvent(0, TouchPhase::Ended, 40, 40);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);

  // A move or end for a finger that never touched down is not a touch.
  input->TouchEvent(5, TouchPhase::Moved, 1, 1);
  // These fingers have no touch to update, so the events must not create one.
  input->TouchEvent(6, TouchPhase::Ended, 1, 1);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TiltHoldsItsLastValue) {
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1)) << "lying flat, face up";
  input->Acceleration({0.5f, -0.3f, -0.8f});
  // No new reading arrives during these frames; the last one stays in force.
  Step(3);
  EXPECT_EQ(Input::acceleration(), Vector3(0.5f, -0.3f, -0.8f));
}

TEST_F(InputTest, VirtualAxisIsReadFromTheNextFrameAndHeld) {
  // Staged only: the frame's values change at the next Step, as they do for device events.
  Input::SetVirtualAxis("Horizontal", 0.5f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "not before the next Input phase";
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  Step(3);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "held until changed";

  // Keys: 0.4 after one frame (sensitivity 4), full after three.
  input->KeyEvent(KeyCode::A, true);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "the larger magnitude wins";
  // The device side can be read by itself, which shows the key ramp that the virtual value
  // outweighs in GetAxis.
  EXPECT_NEAR(Input::GetDeviceAxis("Horizontal"), -0.4f, 1e-5f);
  EXPECT_EQ(Input::GetDeviceAxisRaw("Horizontal"), -1.f);
  EXPECT_EQ(Input::GetVirtualAxis("Horizontal"), 0.5f);
  Step(3);
  // After four frames the ramp has stopped at -1, whose magnitude now beats 0.5.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.f, 1e-5f);

  // Both sources must be let go for the axis to return to 0, as either one alone would keep it
  // away from there.
  Input::SetVirtualAxis("Horizontal", 0.f);
  input->KeyEvent(KeyCode::A, false);
  Step(5);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputTest, VirtualButtonEdgesAndKeysTogether) {
  Input::SetVirtualButton("drop", true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("drop"));
  EXPECT_TRUE(Input::GetVirtualButtonDown("drop"));
  Step();
  EXPECT_TRUE(Input::GetButton("drop"));
  EXPECT_FALSE(Input::GetButtonDown("drop"));
  Input::SetVirtualButton("drop", false);
  Step();
  EXPECT_TRUE(Input::GetButtonUp("drop"));
  EXPECT_FALSE(Input::GetButton("drop"));

  // Pressed and let go within one frame: one frame with both edges.
  Input::SetVirtualButton("ccam", true);
  // As with a tapped key, the press and the release both have to survive until the next frame.
  Input::SetVirtualButton("ccam", false);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("ccam"));
  EXPECT_TRUE(Input::GetButtonUp("ccam"));

  // A key and the on-screen button of one name: either holds it.
  input->KeyEvent(KeyCode::Space, true);
  Input::SetVirtualButton("Fire1", true);
  Step();
  // The on-screen button is still down, so releasing the key must not release Fire1.
  input->KeyEvent(KeyCode::Space, false);
  Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  // The virtual side has its own edges, and this control was never let go.
  EXPECT_FALSE(Input::GetVirtualButtonUp("Fire1"));
  EXPECT_TRUE(engine->errors().empty());
}

// On-screen values under names input.yaml does not define still reach the
// frame, each its own, beside a defined one staged between them.
TEST_F(InputTest, VirtualValuesOfUndefinedNamesArriveToo) {
  Input::SetVirtualAxis("LeftWing", 0.25f);
  // A defined name sits between the undefined ones, to show that the two kinds do not take each
  // other's values.
  Input::SetVirtualAxis("Horizontal", 0.5f);
  Input::SetVirtualButton("Hatch", true);
  Input::SetVirtualAxis("RightWing", -0.75f);
  Step();
  EXPECT_EQ(Input::GetVirtualAxis("LeftWing"), 0.25f);
  EXPECT_EQ(Input::GetVirtualAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(Input::GetVirtualButtonDown("Hatch"));
  EXPECT_EQ(Input::GetVirtualAxis("RightWing"), -0.75f);
  // Known from now on: staged by their entries, as a stick's axes are.
  Input::SetVirtualAxis("RightWing", 0.125f);
  // Changed in the opposite order to the first time, so values matched up by arrival order would
  // come out swapped.
  Input::SetVirtualAxis("LeftWing", 0.f);
  Step();
  EXPECT_EQ(Input::GetVirtualAxis("RightWing"), 0.125f);
  EXPECT_EQ(Input::GetVirtualAxis("LeftWing"), 0.f);
}

TEST(InputScene, SceneLoadClearsOnScreenValues) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test programs that run at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("dh_input_scene_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Empty.yaml") << "objects: []\n";
  // The real axis file is copied in, because the names read below are defined there.
  fs::copy_file(fs::path(DH_SOURCE_DIR) / "content" / "input.yaml", dir / "input.yaml",
                fs::copy_options::overwrite_existing);
  {
    EngineOptions o;
    // Points the engine at the temporary directory, where LoadScene is to find Empty.
    o.contentDir = dir;
    o.seed = 1;
    Engine engine(o);
    InstallInput(engine);
    Input::SetVirtualAxis("Vertical", 1.f);
    Input::SetVirtualButton("drop", true);
    engine.Frame(0.1f);
    // Both values must have reached the frame first; otherwise the zeros checked after the load
    // would prove nothing.
    ASSERT_EQ(Input::GetAxis("Vertical"), 1.f);
    ASSERT_TRUE(Input::GetButton("drop"));

    engine.LoadScene("Empty");
    Input::SetVirtualAxis("Vertical2", 1.f);  // set by a control of the scene being left
    engine.Frame(0.1f);
    // A second frame gives a staged value that outlived the load another Input phase in which to
    // show up.
    engine.Frame(0.1f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_EQ(Input::GetAxis("Vertical2"), 0.f);
    EXPECT_FALSE(Input::GetButton("drop"));
    EXPECT_FALSE(Input::GetButtonUp("drop")) << "a dropped control is no release";
  }
  // Runs after the inner block has ended, so the engine is gone before its content directory is
  // deleted.
  fs::remove_all(dir);
}
