/*
 * Turns player input into flight commands on an AutoFire and shots from its WeponSwitch. Start
 * fills the missing references and lays out the touch areas; after that Update picks the desktop
 * or the touch mapping afresh each frame. Interface buttons arrive separately through FireButton,
 * which leaves a held flag for Update to act on.
 */
#include "aircombat/PlayerWithBullets.h"

#include "aircombat/PlayerControls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

DH_COMPONENT(PlayerWithBullets) {
  t.field("flight", &PlayerWithBullets::flight);
  t.field("View", &PlayerWithBullets::View);
  t.field("Active", &PlayerWithBullets::Active);
  t.field("SimpleControl", &PlayerWithBullets::SimpleControl);
  t.field("Acceleration", &PlayerWithBullets::Acceleration);
  t.field("AccelerationSensitivity", &PlayerWithBullets::AccelerationSensitivity);
  t.field("directVelBack", &PlayerWithBullets::directVelBack);
  t.field("skin", &PlayerWithBullets::skin);
  t.field("ShowHowto", &PlayerWithBullets::ShowHowto);
  t.field("mouse", &PlayerWithBullets::mouse);
  t.method("FireButton", &PlayerWithBullets::FireButton);
  t.needsOnObject<AutoFire>("an AutoFire");
  t.needsOnObject<WeponSwitch>("a WeponSwitch");
}

namespace {
// Null when there is no AutoFire or its switch reference is empty, so callers need a single test.
WeponSwitch* Weapons(AutoFire* f) { return f ? f->WeponSwitching.get() : nullptr; }
}  // namespace

void PlayerWithBullets::Start() {
  if (flight.empty()) flight = eng::Ref<AutoFire>(GetComponent<AutoFire>());
  // References set in the scene are kept; the search runs just for an empty one.
  if (View.empty()) View = eng::Ref<FlightView>(eng::FindObjectOfType<FlightView>());
  aircombat::SetupAreas(controllerTouch, fireTouch, switchTouch, sliceTouch);
  // Replaces whatever the scene set for directVelBack with the aircraft's own DirectVelocity,
  // which DesktopController then passes on.
  if (AutoFire* f = flight.get()) directVelBack = f->DirectVelocity;
}

void PlayerWithBullets::Update() {
  // Comes before the Active test, so a held interface button launches every frame even while
  // flight control is switched off. The launcher's own fire interval limits the actual shots.
  if (mouse) {
    if (WeponSwitch* w = Weapons(flight.get())) w->LaunchWeapon();
    Debug::Log("button Down");
  } else {
    Debug::Log("button UP");
  }
  if (!flight.get() || !Active) return;
  if (aircombat::DesktopInUse()) DesktopController();
  else MobileController();
}

void PlayerWithBullets::MobileController() {
  AutoFire* f = flight.get();
  if (!f) return;
  aircombat::MobileMapping(*f, SimpleControl, Acceleration, AccelerationSensitivity, controllerTouch, fireTouch,
                           switchTouch, sliceTouch, [f] {
                             // Weapons are looked up when the mapping calls back, not when the
                             // callback is made.
                             if (WeponSwitch* w = Weapons(f)) w->LaunchWeapon();
                           });
}

void PlayerWithBullets::DesktopController() {
  AutoFire* f = flight.get();
  if (!f) return;
  aircombat::DesktopMapping(*f, SimpleControl, directVelBack, View.get(), false, [] {}, [] {});
}

// Firing only changes the flag, while "bomb" steps to the next weapon at once. Other names are
// ignored.
void PlayerWithBullets::FireButton(const std::string& BtnName) {
  if (BtnName == "fire") {
    mouse = true;
  } else if (BtnName == "bomb") {
    if (WeponSwitch* w = Weapons(flight.get())) w->SwitchWeapon();
  } else if (BtnName == "fireup") {
    mouse = false;
  }
}

void PlayerWithBullets::OnGUI() {
  if (!ShowHowto) return;
  if (skin) eng::GUI::SetSkin(skin);
  using aircombat::TrueFalse;
  if (eng::GUI::Button({20, 150, 200, 40}, std::string("Gyroscope ") + TrueFalse(Acceleration)))
    Acceleration = !Acceleration;
  if (eng::GUI::Button({20, 200, 200, 40}, "Change View"))
    if (FlightView* v = View.get()) v->SwitchCameras();
  if (eng::GUI::Button({20, 250, 200, 40}, "Change Weapons"))
    if (WeponSwitch* w = Weapons(flight.get())) w->SwitchWeapon();
  // The label is drawn without an aircraft too, but the setting flips only when there is one.
  if (eng::GUI::Button({20, 300, 200, 40}, std::string("Simple Control ") + TrueFalse(SimpleControl)))
    if (flight.get()) SimpleControl = !SimpleControl;
}
