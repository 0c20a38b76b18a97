/*
 * Turns the slider's value into vertical motion of the drone and switches the screen between play
 * and pause. The pointer handlers only set or clear SliderFlage; Update does the rest, sampling
 * the value first, then resetting the slider or moving the drone, and last handling the contact
 * flag. The pause and resume handlers swap the panels and set the time scale.
 */
#include "flight/SliderUpDown.h"

#include "bridge/AndroidTool.h"
#include "core/ObjectLists.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "missions/JustCheckCollision.h"

DH_COMPONENT(SliderUpDown) {
  t.field("Controller", &SliderUpDown::Controller).required();
  t.field("Drone", &SliderUpDown::Drone);
  t.field("GamePanel", &SliderUpDown::GamePanel).required();
  t.field("PausePanel", &SliderUpDown::PausePanel).required();
  t.field("videopanel", &SliderUpDown::videopanel).length(2).allSet();
  t.field("JoyStickControl", &SliderUpDown::JoyStickControl).required();
  t.field("SliderFlage", &SliderUpDown::SliderFlage);
  t.method("mouseDn", &SliderUpDown::mouseDn).bound();
  t.method("MUSUP", &SliderUpDown::MUSUP).bound();
  t.method("PauseButton", &SliderUpDown::PauseButton).bound();
  t.method("ResumeButton", &SliderUpDown::ResumeButton).bound();
}

namespace {
void Show(const eng::Ref<eng::GameObject>& r, bool shown) {
  if (eng::GameObject* go = r.get()) go->SetActive(shown);
}
}  // namespace

// The climb slows as the slider rises and jumps only at the very top; the
// sink grows with deflection. Band edges give no movement.
float SliderUpDown::BandSpeed(float v) {
  // The full value needs its own test, as the band below stops short of it. A value of 0.45 climbs
  // at 1 and -0.7 sinks at 1, while 0.6 itself or 0.2 gives 0.
  if (v == 1.f) return 1.5f;
  if (v > 0.3f && v < 0.6f) return 1.0f;
  if (v > 0.6f && v < 0.8f) return 0.4f;
  if (v > 0.8f && v < 1.f) return 0.08f;
  if (v > -0.6f && v < -0.3f) return -0.4f;
  if (v > -0.8f && v < -0.6f) return -1.0f;
  if (v >= -1.f && v < -0.8f) return -1.2f;
  return 0.f;
}

void SliderUpDown::Start() {
  // The heads-up display is shared by scenes as one piece and cannot point at
  // the scene's drone itself; it then flies the player's drone.
  if (!Drone) Drone = eng::Ref<eng::GameObject>(eng::FindWithTag("Player"));
  SliderFlage = false;
  Show(GamePanel, true);
  Show(PausePanel, false);
}

void SliderUpDown::Update() {
  eng::Slider* slider = Controller.get();
  eng::GameObject* drone = Drone.get();
  const float v = slider ? slider->value.get() : 0.f;
  SliderValueUpDownWorkig = v;

  // When not held, the slider goes back to zero after v was sampled, so the static copy still
  // shows the old value for the rest of this frame.
  if (!SliderFlage) {
    if (slider) slider->SetValue(0.f);
  } else if (drone) {
    eng::Transform& t = drone->transform();
    eng::Vector3 p = t.position();
    // The guards come before the slider's own motion and replace it for the frame: at y = -15.2
    // with v = 0.45 the drone is set to -14.7 and BandSpeed is not asked.
    if (p.y < kFloorGuard && v >= 0.f) {
      p.y += kGuardStep;
      t.SetPosition(p);
      Debug::Log("Collision Detection Down");
    } else if (p.y >= kCeilingGuard && v <= 0.f) {
      p.y -= kGuardStep;
      t.SetPosition(p);
      Debug::Log("Collision Detection Up");
    } else if (p.y >= kCeilingGuardClimbing && v > 0.f) {
      // A climb is turned back a little lower than a resting or sinking drone: y = -1.99 with v =
      // 0.45 goes to -2.49, but with v = 0 it stays.
      p.y -= kGuardStep;
      t.SetPosition(p);
      Debug::Log("Collision Detection Up 2");
    } else {
      const float speed = BandSpeed(v);
      if (speed != 0.f) t.Translate(eng::Vector3(0.f, speed * eng::Time::deltaTime(), 0.f), eng::Space::Self);
    }
  }

  // Checked whether or not the slider is held, and cleared so that one raise zeroes the slider
  // once. SliderFlage is left alone, so a slider still held can move the drone again as soon as it
  // gets a new value.
  if (JustCheckCollision::CheckDronHight) {
    if (slider) slider->SetValue(0.f);
    if (drone) Debug::Log(eng::ToString(drone->transform().position()));
    JustCheckCollision::CheckDronHight = false;
  }
}

void SliderUpDown::mouseDn() {
  Debug::Log("Mo Dn");
  SliderFlage = true;
}

// The value itself is zeroed by the next Update.
void SliderUpDown::MUSUP() { SliderFlage = false; }

void SliderUpDown::SetPlayInterfaceShown(bool shown) {
  Show(GamePanel, shown);
  Show(JoyStickControl, shown);
  lists::SetShown(videopanel, 0, shown);
  lists::SetShown(videopanel, 1, shown);
  Show(PausePanel, !shown);
}

void SliderUpDown::PauseButton() {
  // The pause goes ahead even when there is no bridge.
  if (AndroidTool* bridge = AndroidTool::single()) bridge->Ad2Func();
  SetPlayInterfaceShown(false);
  eng::Time::SetTimeScale(0.f);
}

void SliderUpDown::ResumeButton() {
  SetPlayInterfaceShown(true);
  // The scale becomes a fixed 1, not the value it had before the pause.
  eng::Time::SetTimeScale(1.f);
}
