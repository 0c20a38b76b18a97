// Desktop keys and the game pad in the mission scene: the altitude slider, the
// drop button and the phone's back button, beside the mouse.
#include "DemoFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "flight/DesktopControls.h"

namespace {

using eng::KeyCode;

// Drives the mission scene through injected key, pad and mouse events and checks the results on
// the live scene objects. Setup loads the scene and looks up the altitude slider, the drone and
// the pause panel; the tests then feed input, step fixed frames and read height, slider and time
// scale. Input takes effect only when frames run, so every press or release needs a step before
// its result is checked.
class DesktopKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the load, so the scene finds level 0 selected when its objects start.
    eng::Settings::SetInt("LevelSelection", 0);
    run.engine->LoadSceneNow("GamePlayUpDateWorking");
    Step(3);
    ASSERT_NE(eng::FindObjectOfType<DesktopControls>(), nullptr) << "the mission scene carries no desktop controls";
    altitude = eng::FindObjectOfType<SliderUpDown>();
    ASSERT_NE(altitude, nullptr);
    slider = altitude->Controller.get();
    drone = altitude->Drone.get();
    pausePanel = altitude->PausePanel.get();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(drone, nullptr);
    ASSERT_NE(pausePanel, nullptr);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  void TearDown() override { EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front(); }

  eng::GameObject* Obj(const std::string& path) { return run.engine->world().FindIncludingInactive(path); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) run.Frame();
  }
  void Key(KeyCode k, bool down) {
    // A pad button becomes its offset from JoystickButton0, so JoystickButton5 is sent as pad
    // button 5; a key outside 0 to kPadButtons - 1 goes in as a keyboard event.
    const int pad = static_cast<int>(k) - static_cast<int>(KeyCode::JoystickButton0);
    if (pad >= 0 && pad < eng::kPadButtons) run.input->PadButton(pad, down);
    else run.input->KeyEvent(k, down);
  }
  void Tap(KeyCode k) {
    Key(k, true);
    // Press and release each get a frame of their own, so the game sees the key down before it
    // goes up.
    Step();
    Key(k, false);
    Step();
  }
  float Height() { return drone->transform().position().y; }

  demo::DemoEngine run;
  eng::Slider* slider = nullptr;
  SliderUpDown* altitude = nullptr;
  eng::GameObject* drone = nullptr;
  eng::GameObject* pausePanel = nullptr;
};

TEST_F(DesktopKeys, AltitudeKeysHoldTheSliderUpOrDown) {
  struct Case {
    std::vector<KeyCode> keys;
    int direction;
  } cases[] = {
      {{KeyCode::Space}, 1},          {{KeyCode::R}, 1},  {{KeyCode::JoystickButton5}, 1},
      {{KeyCode::LeftShift}, -1},     {{KeyCode::F}, -1}, {{KeyCode::JoystickButton4}, -1},
      {{KeyCode::Space, KeyCode::F}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(eng::KeyName(c.keys.front()));
    const float before = Height();
    for (KeyCode k : c.keys) Key(k, true);
    // 50 frames of 0.02 s; at one unit per second a frame moves the drone 0.02, so the 0.05
    // tolerance allows about two frames of lag.
    Step(50);  // one second
    const float moved = Height() - before;
    EXPECT_EQ(altitude->SliderFlage, c.direction != 0);
    if (c.direction == 0) EXPECT_FLOAT_EQ(moved, 0.f);
    else EXPECT_NEAR(moved, c.direction * 1.f, 0.05f) << "one unit per second";
    for (KeyCode k : c.keys) Key(k, false);
    Step(2);
    EXPECT_FALSE(altitude->SliderFlage) << "letting go of the keys lets go of the slider";
    EXPECT_FLOAT_EQ(slider->value, 0.f) << "the slider springs back";
    const float rest = Height();
    Step(10);
    EXPECT_FLOAT_EQ(Height(), rest);
  }
}

TEST_F(DesktopKeys, DropKeysPressTheDropButton) {
  const std::string line = "The Object Which Picked By RayCasting : ";
  int expected = 0;
  for (KeyCode k : {KeyCode::E, KeyCode::Return, KeyCode::JoystickButton0}) {
    Tap(k);
    // The log capture is not cleared between keys, so the count runs 1, 2, 3: exactly one new line
    // per tap.
    EXPECT_EQ(demo::DemoEngine::Lines(line).size(), static_cast<std::size_t>(++expected)) << eng::KeyName(k);
  }
}

TEST_F(DesktopKeys, BackKeysPauseAndResume) {
  for (KeyCode k : {KeyCode::Escape, KeyCode::JoystickButton1, KeyCode::JoystickButton7}) {
    SCOPED_TRACE(eng::KeyName(k));
    Tap(k);
    EXPECT_TRUE(pausePanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    // Paused, the slider is hidden and the climb key does nothing.
    Key(KeyCode::Space, true);
    Step(5);
    EXPECT_FALSE(altitude->SliderFlage);
    // Released before resuming, so the climb key is not still held when time runs again.
    Key(KeyCode::Space, false);
    Tap(k);
    EXPECT_FALSE(pausePanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  }
}

// The mouse keeps the slider it holds; the keys wait until it lets go.
TEST_F(DesktopKeys, TheMouseOnTheSliderWinsOverTheKeys) {
  const eng::Rect r = slider->screenRect();
  ASSERT_GT(r.height, 0.f);
  // Three quarters up a bottom-to-top slider from -1 to 1: value 0.5, a climb of 1 unit per second.
  const float x = r.x + r.width / 2, y = static_cast<float>(eng::Screen::height()) - (r.y + r.height * 0.25f);
  // The rect counts y from the top and the mouse from the bottom. On the 800 high screen, a slider
  // with y 200 and height 400 gives 800 - (200 + 100) = 500, three quarters of the way from 200 to
  // 600.
  run.input->MouseMove(x, y);
  run.input->MouseButton(0, true);
  Step(2);
  ASSERT_TRUE(slider->isHeld());
  Key(KeyCode::LeftShift, true);
  const float before = Height();
  // The sink key alone would lower the drone, so a climb of one unit shows the mouse kept control.
  Step(50);
  EXPECT_NEAR(slider->value, 0.5f, 0.01f);
  EXPECT_NEAR(Height() - before, 1.f, 0.05f);
  run.input->MouseButton(0, false);
  Step(2);
  // The mouse gone, the key still held takes the slider over.
  Step(2);
  EXPECT_TRUE(altitude->SliderFlage);
  EXPECT_FLOAT_EQ(slider->value, DesktopControls::kSinkValue);
}

}  // namespace
