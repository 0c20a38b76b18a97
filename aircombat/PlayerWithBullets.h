#pragma once
// The player controller for a vehicle that carries the stepless flight
// controls (AutoFire) and fires through a WeponSwitch, with the fire and
// weapon-switch handlers of interface buttons.
#include <string>

#include "aircombat/AutoFire.h"
#include "aircombat/FlightView.h"
#include "aircombat/TouchScreenVal.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Ref.h"
#include "engine/ui/GUIStyle.h"

class PlayerWithBullets : public eng::Component {
 public:
  eng::Ref<AutoFire> flight;
  eng::Ref<FlightView> View;
  bool Active = true;
  bool SimpleControl = false;
  bool Acceleration = false;
  float AccelerationSensitivity = 5;
  TouchScreenVal controllerTouch, fireTouch, switchTouch, sliceTouch;
  bool directVelBack = true;
  eng::Asset<eng::GUISkin> skin;
  bool ShowHowto = false;
  bool mouse = false;  // the interface fire button is held

  void Start() override;
  void Update() override;
  void OnGUI() override;

  void MobileController();
  void DesktopController();
  // "fire" and "fireup" from the fire button's press and release, "bomb" from the switch button.
  void FireButton(const std::string& BtnName);
};
