#pragma once
// The altitude slider of the mission's heads-up display. While it is held the
// drone moves straight along its own up axis at the speed of the slider's
// band; near the floor and the ceiling of the house fixed steps push it back
// inside. A roof or floor contact cancels the slider. Also the pause and
// resume buttons of the mission.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class SliderUpDown : public eng::Component {
 public:
  // World heights of the mission house: the floor guard and the two ceiling guards.
  static constexpr float kFloorGuard = -15.f;
  static constexpr float kCeilingGuard = -1.947014f;
  static constexpr float kCeilingGuardClimbing = -2.f;
  static constexpr float kGuardStep = 0.5f;

  // The slider value sampled at the start of this frame.
  static inline float SliderValueUpDownWorkig = 0;

  eng::Ref<eng::Slider> Controller;
  eng::Ref<eng::GameObject> Drone;  // when not set: the object tagged "Player"
  eng::Ref<eng::GameObject> GamePanel;
  eng::Ref<eng::GameObject> PausePanel;
  std::vector<eng::Ref<eng::GameObject>> videopanel;
  eng::Ref<eng::GameObject> JoyStickControl;
  bool SliderFlage = false;  // the pointer holds the slider

  // Climb (+) or sink (-) speed for a slider value, in units per second.
  static float BandSpeed(float v);

  void Start() override;
  void Update() override;

  void mouseDn();
  void MUSUP();
  void PauseButton();
  void ResumeButton();

 private:
  void SetPlayInterfaceShown(bool shown);
};
