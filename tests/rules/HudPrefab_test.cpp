// The heads-up display, volumes and clock prefabs in a small mission: every
// binding loads, and the player's pointer drives the slider and the buttons.
#include <string>

#include "RulesFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// The drone's components name objects inside RulesHud, which is listed after it, so the paths must
// resolve across prefabs. The order of TwoObject matters because the monitor treats entries by
// position: 0 is the fail panel, 1 the win panel, 3 and 4 the video buttons that stay up at the
// end, and 5 the joystick.
const char* kHudScene = R"(objects:
  - name: Drone
    tag: Player
    position: [0, -9, 0]
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        isTrigger: true
        size: [1.2, 0.3, 1.2]
      - type: AudioSource
        playOnAwake: false
      - type: JustCheckCollision
        Health: /RulesHud/GamePanel/HealthBox/HealthLabel
        ThreeHealthPngs: [/RulesHud/HitPictures/CrashHit0, /RulesHud/HitPictures/CrashHit1, /RulesHud/HitPictures/CrashHit2]
        Cruch: crash
      - type: OnCollisionShow
        three: [/RulesHud/HitPictures/BumpHit0, /RulesHud/HitPictures/BumpHit1, /RulesHud/HitPictures/BumpHit2]
      - type: JoystickMover
        speed: 3
  - name: Main Camera
    tag: MainCamera
    position: [0, -7.5, -9]
    rotation: [25, 0, 0]
    components:
      - type: Camera
  - name: Dropped
    tag: ThisObj
    position: [5, -12, 0]
    components:
      - type: Rigidbody
        useGravity: false
      - type: BoxCollider
        size: [0.3, 0.3, 0.3]
  - name: DropButton
  - prefab: RulesHud
  - prefab: RulesVolumes
  - prefab: RulesClock
    position: [-20, -6, 9.9]
  - name: GameManager
    components:
      - type: TimeScaleMissionFale
        TwoObject:
          - /RulesHud/EndPanels/FailPanel
          - /RulesHud/EndPanels/WinPanel
          - /RulesHud/GamePanel
          - /RulesHud/BatteryVideo
          - /RulesHud/HealthVideo
          - /RulesHud/Joystick
          - /DropButton
          - /RulesHud/GamePanel/Altitude
          - /RulesHud/GamePanel/PauseButton
)";

// Drives the interface in two ways: real pointer input for the slider and joystick, and Press for
// the buttons.
class HudPrefab : public RulesFixture {
 protected:
  void SetUp() override {
    LoadMission(kHudScene);
    Frame();
    // A binding that fails to load ends SetUp here, and the test body is then skipped. front() is
    // evaluated only when the check fails, so it is not called on an empty list.
    ASSERT_TRUE(engine->errors().empty()) << engine->errors().front();
  }
  eng::Transform& drone() { return Obj("/Drone")->transform(); }
  std::string Label(const std::string& path) { return Comp<eng::Text>(path)->text; }
  // Input positions have their origin at the bottom left, layout rectangles at the top left.
  eng::Vector2 ToInput(eng::Vector2 p) { return {p.x, static_cast<float>(eng::Screen::height()) - p.y}; }
  // Presses the altitude slider at a fraction of its height from the bottom.
  void PressSlider(float fraction) {
    // The rectangle is measured from its top, hence 1 - fraction. The slider runs from -1 to 1, so
    // a fraction of 0.75 gives 0.5 and 0.03 gives -0.94.
    const eng::Rect r = Comp<eng::Slider>("/RulesHud/GamePanel/Altitude")->screenRect();
    input().MouseMove(ToInput({r.x + r.width / 2, r.y + r.height * (1 - fraction)}).x,
                      ToInput({r.x + r.width / 2, r.y + r.height * (1 - fraction)}).y);
    // The button stays down after this returns, so the slider is held until ReleaseMouse.
    input().MouseButton(0, true);
    Frame();
  }
  void ReleaseMouse() {
    input().MouseButton(0, false);
    Frame();
  }
  // The frame after the press lets its effects settle, including a change of scene, so callers can
  // check the result at once.
  bool Press(const std::string& path) {
    const bool ok = ui().Press(path);
    Frame();
    return ok;
  }
};

TEST_F(HudPrefab, MissionStartsWithThePlayInterface) {
  EXPECT_TRUE(Shown("/RulesHud/GamePanel"));
  EXPECT_TRUE(Shown("/RulesHud/Joystick"));
  EXPECT_FALSE(Shown("/RulesHud/PausePanel"));
  EXPECT_FALSE(Shown("/RulesHud/EndPanels/FailPanel"));
  EXPECT_FALSE(Shown("/RulesHud/EndPanels/WinPanel"));
  EXPECT_EQ(Label("/RulesHud/GamePanel/HealthBox/HealthLabel"), "100");
  // One frame has passed, so the battery is at 99.98 and the label drops the fraction. The
  // countdown at 149.98 likewise reads 2:29.
  EXPECT_EQ(Label("/RulesHud/GamePanel/HealthBox/BatteryLabel"), "99");
  EXPECT_EQ(Label("/RulesHud/GamePanel/HealthBox/CountdownLabel"), "2:29");
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  EXPECT_FLOAT_EQ(TimeDownTime::m_leftTime, 150.f - kDt);
  // A second drain would leave 99.96, well outside the tolerance.
  EXPECT_NEAR(BettryScripts::BettryAmount, 100.f - kDt, 1e-4f) << "one battery drains, not two";
}

TEST_F(HudPrefab, SliderHeldByThePointerFliesThePlayersDrone) {
  PressSlider(0.75f);  // value 0.5
  EXPECT_TRUE(Logged("Mo Dn"));
  EXPECT_NEAR(Comp<eng::Slider>("/RulesHud/GamePanel/Altitude")->value, 0.5f, 0.01f);
  const float y = drone().position().y;
  Run(1.f);
  // At slider value 0.5 the drone climbs one unit per second.
  EXPECT_NEAR(drone().position().y, y + 1.f, 0.03f);
  ReleaseMouse();
  Frame();
  // Letting go returns the slider to 0, where the drone keeps its height.
  EXPECT_FLOAT_EQ(Comp<eng::Slider>("/RulesHud/GamePanel/Altitude")->value, 0.f);
  const float after = drone().position().y;
  Run(0.5f);
  EXPECT_FLOAT_EQ(drone().position().y, after);
}

TEST_F(HudPrefab, JoystickDraggedToTheRightFliesTheDroneToTheCamerasRight) {
  const eng::Rect r = Obj("/RulesHud/Joystick")->GetComponent<eng::Joystick>()->screenRect();
  const eng::Vector2 centre = ToInput(r.center());
  // Pressing in the centre first gives no deflection; the drag that follows supplies it.
  input().MouseMove(centre.x, centre.y);
  input().MouseButton(0, true);
  Frame();
  input().MouseMove(centre.x + r.width, centre.y);  // full deflection
  Frame();
  const eng::Vector3 start = drone().position();
  Run(1.f);
  ReleaseMouse();
  const eng::Vector3 moved = drone().position() - start;
  // Speed 3 for one second. The tolerance leaves room for the release frame, which can add 3 ×
  // 0.02 = 0.06. The camera is pitched but not turned, so its right is the world's +x and the
  // pitch must not leak into the height.
  EXPECT_NEAR(moved.x, 3.f, 0.1f);
  EXPECT_NEAR(moved.y, 0.f, 1e-4f);
  EXPECT_NEAR(moved.z, 0.f, 0.05f);
  const eng::Vector3 stopped = drone().position();
  Run(0.3f);
  EXPECT_NEAR(glm::length(drone().position() - stopped), 0.f, 1e-4f) << "let go: the drone stops";
}

TEST_F(HudPrefab, SinkingIntoTheFloorZoneLetsGoOfTheSlider) {
  // Starts just above the floor zone. The drone sinks 1.2 / 50 = 0.024 per frame, so the loop
  // below allows up to 1.2 units of travel before giving up.
  drone().SetPosition({0, -14.9f, 0});
  PressSlider(0.03f);  // about -0.94: sinks 1.2 per second
  for (int i = 0; i < 50 && !Logged("CheckDronHight: True"); ++i) Frame();
  EXPECT_TRUE(Logged("CheckDronHight: True"));
  Frame();
  Frame();
  // The slider was set back to 0 and the floor guard lifts the drone while it is held at rest.
  EXPECT_GT(drone().position().y, -15.2f);
  EXPECT_EQ(JustCheckCollision::HealthCount, 100) << "floor contacts do no damage";
  EXPECT_LT(OnCollisionShow::HealthAmount, 120) << "but cost contact health";
}

TEST_F(HudPrefab, PauseAndResumeButtons) {
  ASSERT_TRUE(Press("/RulesHud/GamePanel/PauseButton"));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_TRUE(Shown("/RulesHud/PausePanel"));
  EXPECT_FALSE(Shown("/RulesHud/GamePanel"));
  EXPECT_FALSE(Shown("/RulesHud/BatteryVideo"));
  EXPECT_EQ(HostCalls("ChaPing"), 1);
  // Copies taken while paused. With the time scale at 0 nothing may drain, so the comparison after
  // a second is exact.
  const float battery = BettryScripts::BettryAmount, left = TimeDownTime::m_leftTime;
  Run(1.f);
  EXPECT_EQ(BettryScripts::BettryAmount, battery);
  EXPECT_EQ(TimeDownTime::m_leftTime, left);
  ASSERT_TRUE(Press("/RulesHud/PausePanel/ResumeButton"));
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(Shown("/RulesHud/GamePanel"));
  EXPECT_TRUE(Shown("/RulesHud/HealthVideo"));
  EXPECT_FALSE(Shown("/RulesHud/PausePanel"));
}

TEST_F(HudPrefab, RefillButtonsAskForRewardedVideos) {
  // The values are set directly, which saves playing the mission down to them.
  JustCheckCollision::HealthCount = 40;
  BettryScripts::BettryAmount = 20.f;
  ASSERT_TRUE(Press("/RulesHud/HealthVideo"));
  Run(0.3f);
  EXPECT_EQ(JustCheckCollision::HealthCount, 100);
  ASSERT_TRUE(Press("/RulesHud/BatteryVideo"));
  Run(0.3f);
  // Not exactly 100, because the battery goes on draining at one per second after the refill.
  EXPECT_GT(BettryScripts::BettryAmount, 99.f);
  EXPECT_EQ(HostCalls("GameVideo1"), 2);
}

TEST_F(HudPrefab, WinPanelNextButton) {
  // Levels count from 0 and the lock keys from 1, so winning level 3 selects level 4 and unlocks
  // dust_Level5.
  eng::Settings::SetInt("LevelSelection", 3);
  // Stands for a finished delivery; the monitor reacts to it in the next frame.
  _RectScript::score = 1;
  Frame();
  EXPECT_TRUE(Shown("/RulesHud/EndPanels/WinPanel"));
  EXPECT_FALSE(Shown("/RulesHud/GamePanel"));
  EXPECT_FALSE(Shown("/DropButton"));
  EXPECT_TRUE(Shown("/RulesHud/BatteryVideo"));
  ASSERT_TRUE(Press("/RulesHud/EndPanels/WinPanel/NextButton"));
  EXPECT_EQ(engine->sceneName(), "ManuBackUp");
  EXPECT_EQ(eng::Settings::GetInt("dust_Level5"), 1);
  EXPECT_EQ(eng::Settings::GetInt("LevelSelection"), 4);
  EXPECT_EQ(_RectScript::score, 0);
}

TEST_F(HudPrefab, DroppedObjectOnTheFloorFailsAndRetryReloads) {
  // The failure trigger reacts to a dropped object only while this flag is set.
  RayCastingForDetect::Flage = true;
  Comp<eng::Rigidbody>("/Dropped")->useGravity = true;
  // At most 100 frames, or two seconds, for the fall.
  for (int i = 0; i < 100 && !MissionFaileCoding::Fail; ++i) Frame();
  ASSERT_TRUE(MissionFaileCoding::Fail);
  // The report may come after the monitor has already run in that frame, so it gets one more to
  // show the panel.
  Frame();
  EXPECT_TRUE(Shown("/RulesHud/EndPanels/FailPanel"));
  EXPECT_TRUE(Shown("/RulesHud/Joystick")) << "a reported failure leaves entry 5";
  EXPECT_FALSE(Shown("/RulesHud/HitPictures/CrashHit0"));
  // Showing the panel does not lift the report: that waits for the trigger's reset.
  eng::Log::ClearCapture();
  // Two seconds are 100 frames with one line each, and they end before the trigger's own reset,
  // which comes five seconds after the report.
  Run(2.f);
  EXPECT_TRUE(MissionFaileCoding::Fail);
  EXPECT_EQ(Count("your Mission have been failed But panel is Not On"), 100);
  ASSERT_TRUE(Press("/RulesHud/EndPanels/FailPanel/RestartButton"));
  EXPECT_EQ(engine->sceneName(), "GamePlayUpDateWorking");
  EXPECT_FALSE(MissionFaileCoding::Fail);
  EXPECT_FALSE(RayCastingForDetect::Flage);
  Frame();
  EXPECT_FALSE(Shown("/RulesHud/EndPanels/FailPanel"));
  // The trigger switches its collider off when it reports, so an enabled one shows that the scene
  // was rebuilt.
  EXPECT_TRUE(Obj("/RulesVolumes/MissionFailTrigger")->GetComponent<eng::BoxCollider>()->enabled());
}

}  // namespace
