/*
 * Maps the player's input onto the flight model once per frame, by the desktop or the touch
 * mapping, and hands the weapon actions over as callbacks. Start comes first: it finds the flight
 * model and view, lays out the touch areas and saves the velocity setting that the desktop mapping
 * restores. Active gates the mappings but not the how-to buttons.
 */
#include "aircombat/PlayerController.h"

#include "aircombat/PlayerControls.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

DH_COMPONENT(PlayerController) {
  t.field("flight", &PlayerController::flight);
  t.field("View", &PlayerController::View);
  t.field("Active", &PlayerController::Active);
  t.field("SimpleControl", &PlayerController::SimpleControl);
  t.field("Acceleration", &PlayerController::Acceleration);
  t.field("AccelerationSensitivity", &PlayerController::AccelerationSensitivity);
  t.field("directVelBack", &PlayerController::directVelBack);
  t.field("skin", &PlayerController::skin);
  t.field("ShowHowto", &PlayerController::ShowHowto);
  t.needsOnObject<FlightSystem>("a FlightSystem");
  t.needsOnObject<WeaponController>("a WeaponController");
}

void PlayerController::Start() {
  if (flight.empty()) flight = eng::Ref<FlightSystem>(GetComponent<FlightSystem>());
  if (View.empty()) View = eng::Ref<FlightView>(eng::FindObjectOfType<FlightView>());
  // The areas are laid out in pixels from the screen size at this moment.
  aircombat::SetupAreas(controllerTouch, fireTouch, switchTouch, sliceTouch);
  // Desktop simple control sets DirectVelocity to false; this copy is what the mapping puts back
  // once simple control is off.
  if (FlightSystem* f = flight.get()) directVelBack = f->DirectVelocity;
}

void PlayerController::Update() {
  // While inactive no input is passed on, but the flight model goes on flying in its own physics
  // step.
  if (!flight.get() || !Active) return;
  // One mapping a frame: the desktop one while keys or a pad are in use,
  // otherwise the touches (or the mouse as a finger).
  if (aircombat::DesktopInUse()) DesktopController();
  else MobileController();
}

void PlayerController::MobileController() {
  FlightSystem* f = flight.get();
  if (!f) return;
  aircombat::MobileMapping(*f, SimpleControl, Acceleration, AccelerationSensitivity, controllerTouch, fireTouch,
                           switchTouch, sliceTouch, [f] {
                             // The weapon list is looked up at the moment of firing, so an empty
                             // reference just means no shot. Capturing f is enough, as the mapping
                             // calls this before it returns and does not store it.
                             if (WeaponController* w = f->WeaponControl.get()) w->LaunchWeapon();
                           });
}

void PlayerController::DesktopController() {
  FlightSystem* f = flight.get();
  if (!f) return;
  // The true turns on the fire buttons: Fire1 launches in each frame it is held, Fire2 switches
  // once per press. An empty View is allowed, as the mapping checks it.
  aircombat::DesktopMapping(
      *f, SimpleControl, directVelBack, View.get(), true,
      [f] {
        if (WeaponController* w = f->WeaponControl.get()) w->LaunchWeapon();
      },
      [f] {
        if (WeaponController* w = f->WeaponControl.get()) w->SwitchWeapon();
      });
}

void PlayerController::OnGUI() {
  if (!ShowHowto) return;
  if (skin) eng::GUI::SetSkin(skin);
  using aircombat::TrueFalse;
  // Acceleration chooses tilt over dragging as the steering in the touch mapping; the new value
  // counts from the next mapped frame.
  if (eng::GUI::Button({20, 150, 200, 40}, std::string("Gyroscope ") + TrueFalse(Acceleration)))
    Acceleration = !Acceleration;
  if (eng::GUI::Button({20, 200, 200, 40}, "Change View"))
    if (FlightView* v = View.get()) v->SwitchCameras();
  if (eng::GUI::Button({20, 250, 200, 40}, "Change Weapons"))
    if (FlightSystem* f = flight.get())
      if (WeaponController* w = f->WeaponControl.get()) w->SwitchWeapon();
  // Flips the controller's own flag; the next mapping call copies it to the flight model.
  if (eng::GUI::Button({20, 300, 200, 40}, std::string("Simple Control ") + TrueFalse(SimpleControl)))
    if (flight.get()) SimpleControl = !SimpleControl;
}
