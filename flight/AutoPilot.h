#pragma once
// The demo's autoplay pilot. It plays the delivery game with nothing but the
// controls a player has: pointer clicks at the screen rectangles of the menu's
// and the mission's buttons, a finger on the on-screen joystick, and the mouse
// held and dragged on the altitude slider. A recording of its run is therefore
// a timeline that replays the same game without it. One cycle: the menu's play button,
// the page and button of the chosen level, the flight to the object, the pick
// under the magnet, the flight over its target, the drop, the win panel's next
// button, and back in the menu a look at the level that opened. It survives
// scene loads and writes each step to the log as "autopilot: ...".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"

class AutoPilot : public eng::Component {
 public:
  enum class Stage {
    Menu,         // waiting for the menu's play button
    ChooseLevel,  // leafing to the level's page and pressing its button
    Loading,      // the mission scene is on its way
    ToObject,     // flying over the object to carry and lowering the magnet onto it
    Carry,        // flying the held object over its target
    Drop,         // releasing it and waiting for the delivery
    Won,          // pressing the win panel's next button
    Check,        // back in the menu: looking at the level that opened
    Done,
    Failed,
  };

  // Cruising height: clear of the furniture, under the doorways' lintels.
  static constexpr float kCruiseHeight = -6.f;
  // Proportional gain on the horizontal position error, per second, and the
  // fastest the pilot asks for, as a fraction of full stick.
  static constexpr float kGain = 2.f;
  static constexpr float kMaxStick = 1.f;
  // A held object is let go this far above its target's top.
  static constexpr float kDropClearance = 0.25f;
  // Game seconds any one stage may take before the pilot gives up.
  static constexpr float kStageTimeout = 90.f;
  static constexpr int kMaxAttempts = 3;

  // Slider values inside the altitude bands: climb 1.0 and 0.4 units per
  // second, sink 0.4, 1.0 and 1.2 (band edges give no movement).
  static constexpr float kClimbFast = 0.45f;
  static constexpr float kClimbSlow = 0.7f;
  static constexpr float kSinkSlow = -0.45f;
  static constexpr float kSinkMid = -0.7f;
  static constexpr float kSinkFast = -0.9f;

  int level = 0;             // the level to play, 0..17
  bool quitWhenDone = true;  // end the program after the cycle (the demo); tests keep it running

  // The demo's --level: sets the level before the pilot starts.
  void PlayLevel(int l);

  void Awake() override;
  void Update() override;

  Stage stage() const { return stage_; }
  bool won() const { return won_; }
  // The mission's countdown, battery and health when the win panel came up.
  float secondsLeftAtWin() const { return secondsLeftAtWin_; }
  float batteryAtWin() const { return batteryAtWin_; }
  int healthAtWin() const { return healthAtWin_; }
  const std::string& failure() const { return failure_; }

  // Stick values (h, v) that make the joystick mover travel along the level
  // direction `dir` under a heading whose forward is `forward`.
  static eng::Vector2 StickFor(eng::Vector3 dir, eng::Vector3 forward);
  // Horizontal way points from `from` to `to` through the doorways between
  // the rooms; the last one is `to` itself.
  static std::vector<eng::Vector3> Route(eng::Vector3 from, eng::Vector3 to);
  // The slider value that moves the drone towards a height `error` away
  // (positive: up), 0 once it is close enough.
  static float SliderValueFor(float error);
  // Screen point (pixels, origin top-left) where a pointer sets `value` on the slider.
  static eng::Vector2 SliderPoint(const eng::Slider& s, float value);

 private:
  void SetStage(Stage s);
  void Fail(const std::string& why);
  void Finish();

  // Pointer input, queued for the next frame as the window queues it.
  bool Click(eng::Button* b, const std::string& what);
  void ClickAt(eng::Vector2 screenPoint, const std::string& what);
  // A windowed run's desktop advert screen is up: its close button is clicked.
  bool CloseAdvert();
  void PointerTo(eng::Vector2 screenPoint, bool down, bool up);
  void HoldSlider(float value);
  void ReleaseSlider();
  // The on-screen stick under a finger (the axes straight, when the scene has no stick).
  void Stick(eng::Vector2 hv);
  void LiftFinger();

  // Menu.
  void MenuStep();
  void ChooseStep();
  void CheckStep();
  // Leafs the level pages towards the one holding `level`; true once it is shown.
  bool LeafTo(int level);

  // Mission.
  bool FindMission();
  void MissionStep();
  void FlyTowards(eng::Vector3 point, eng::Vector3 controlled, float tolerance);
  void KeepHeight(float targetY, float currentY);
  bool Stopped() const;
  eng::Button* WinPanelButton(const char* method) const;

  Stage stage_ = Stage::Menu;
  float stageStart_ = 0;
  int waitFrames_ = 0;
  bool started_ = false;
  bool won_ = false;
  float secondsLeftAtWin_ = 0, batteryAtWin_ = 0;
  int healthAtWin_ = 0;
  std::string failure_;
  int attempts_ = 0;
  bool advertLeftOpen_ = false;

  // The pointer: held on the slider, or free; a click's release waits a frame.
  bool pendingRelease_ = false;
  eng::Vector2 releaseAt_{0, 0};
  bool sliderHeld_ = false;
  float sliderValue_ = 0;
  int sliderFrames_ = 0;  // since the press
  bool fingerDown_ = false;
  eng::Vector2 fingerAt_{0, 0};
  int fingerFrames_ = 0;
  eng::Ref<eng::Joystick> joystick_;

  // The mission's pieces, looked up once it has started.
  eng::Ref<eng::GameObject> drone_, object_, target_, rayOrigin_;
  eng::Ref<eng::Slider> slider_;
  eng::Ref<eng::Transform> heading_;
  float moverSpeed_ = 2.f;
  std::vector<eng::Vector3> route_;
  std::size_t routeIndex_ = 0;
  float halfHeight_ = 0;  // of the object to carry
  bool descending_ = false;
  bool dropPressed_ = false;
  bool sawWindow_ = false;
  int missionFrames_ = 0;
  int settledFrames_ = 0;
  eng::Vector3 lastDronePos_{0, 0, 0};
  std::string missionScene_;
};
