#pragma once
// The player's controls of their aircraft: four touch areas (steer, fire,
// a spare one, throttle) or the device tilt, mapped once per frame onto the
// flight model and the weapon list. On a desktop, keys, pad and mouse
// buttons drive it through the desktop mapping in the frames they are used.
#include "aircombat/FlightSystem.h"
#include "aircombat/FlightView.h"
#include "aircombat/TouchScreenVal.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Ref.h"
#include "engine/ui/GUIStyle.h"

class PlayerController : public eng::Component {
 public:
  eng::Ref<FlightSystem> flight;
  eng::Ref<FlightView> View;
  bool Active = true;
  bool SimpleControl = false;
  bool Acceleration = false;
  float AccelerationSensitivity = 5;
  TouchScreenVal controllerTouch, fireTouch, switchTouch, sliceTouch;
  bool directVelBack = true;
  eng::Asset<eng::GUISkin> skin;
  bool ShowHowto = false;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  void MobileController();
  void DesktopController();
};
