/*
 * Trails a target with the rig's own camera and cycles through the list that this camera joins in
 * Awake. The chase runs in the physics step, while the per-frame Update only guards against a
 * state with no camera on. SwitchCameras and that guard share the Cameras list and the enabled
 * flags of its cameras.
 */
#include "aircombat/FlightView.h"

#include "aircombat/PlayerManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

DH_COMPONENT(FlightView) {
  t.field("Target", &FlightView::Target);
  t.field("Cameras", &FlightView::Cameras);
  t.field("FollowSpeedMult", &FlightView::FollowSpeedMult);
  t.field("TurnSpeedMult", &FlightView::TurnSpeedMult);
  t.field("indexCamera", &FlightView::indexCamera);
  t.field("Offset", &FlightView::Offset);
  t.field("positionTargetUp", &FlightView::positionTargetUp);
  t.method("SwitchCameras", &FlightView::SwitchCameras);
  t.needsOnObject<eng::Camera>("a Camera");  // it is the chase camera
  t.needsInScene<PlayerManager>("the player's aircraft (a PlayerManager)");
}

namespace {
// Picture and sound change over together, so the listener stays with the camera in use; an object
// may lack either.
void Switch(eng::GameObject& go, bool on) {
  if (auto* cam = go.GetComponent<eng::Camera>()) cam->SetEnabled(on);
  if (auto* ear = go.GetComponent<eng::AudioListener>()) ear->SetEnabled(on);
}
}  // namespace

void FlightView::Awake() { AddCamera(&gameObject()); }

// A Target set in the scene is kept; if none is found either, the chase stands still.
void FlightView::Start() {
  if (!Target)
    if (auto* pm = eng::FindObjectOfType<PlayerManager>()) Target = eng::Ref<eng::GameObject>(&pm->gameObject());
}

void FlightView::AddCamera(eng::GameObject* cam) { Cameras.push_back(eng::Ref<eng::GameObject>(cam)); }

void FlightView::FixedUpdate() {
  eng::GameObject* target = Target.get();
  if (!target) return;
  const float h = eng::Time::deltaTime();
  const eng::Transform& tt = target->transform();
  eng::Transform& t = transform();
  const eng::Vector3 pos = tt.position(), fwd = tt.forward();
  t.LookAt(pos + fwd * Offset.x);
  // This is a smoothed offset from the target, not a position. With the default Offset it tends to
  // one part back and half a part up, which the factor 10 below turns into 10 units behind and 5
  // above.
  positionTargetUp = eng::Lerp(positionTargetUp, -fwd + tt.up() * Offset.y, h * TurnSpeedMult);
  const eng::Vector3 goal = pos + positionTargetUp * Offset.z;
  // With h 0.02 and FollowSpeedMult 0.5, a lag of 20 units gives a fraction of 0.2, so 4 units are
  // made up in this step; a lag of 5 makes up only 0.25.
  const eng::Vector3 cam = t.position();
  // The further it lags, the faster it closes in.
  t.SetPosition(eng::Lerp(cam, goal, h * glm::distance(goal, cam) * FollowSpeedMult));
}

void FlightView::Update() {
  for (auto& c : Cameras)
    if (eng::GameObject* go = c.get())
      if (auto* cam = go->GetComponent<eng::Camera>(); cam && cam->enabled()) return;
  Switch(gameObject(), true);
}

// Steps to the next entry and wraps to 0 after the last. All cameras go off before one goes on, so
// two listed ones are never left on together; if the chosen entry is empty, the next Update falls
// back to the rig's camera.
void FlightView::SwitchCameras() {
  indexCamera += 1;
  if (indexCamera >= static_cast<int>(Cameras.size())) indexCamera = 0;
  for (auto& c : Cameras)
    if (eng::GameObject* go = c.get()) Switch(*go, false);
  if (indexCamera < static_cast<int>(Cameras.size()))
    if (eng::GameObject* go = Cameras[indexCamera].get()) Switch(*go, true);
}
