#pragma once
// The camera rig of the air-combat scene. It is itself the chase camera,
// trailing its target (the player's aircraft) once per physics step: it looks
// a little ahead of the nose and closes in on a point behind and above it
// the faster the further it lags. It owns the list of switchable cameras
// and turns its own camera back on whenever none of them is on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class FlightView : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Target;
  std::vector<eng::Ref<eng::GameObject>> Cameras;
  float FollowSpeedMult = 0.5f;
  float TurnSpeedMult = 5;
  int indexCamera = 0;
  eng::Vector3 Offset{10, 0.5f, 10};  // look-ahead, height factor, distance
  eng::Vector3 positionTargetUp{0, 0, 0};

  void Awake() override;  // the rig's own camera joins the list
  void Start() override;
  void FixedUpdate() override;  // chase
  void Update() override;       // one camera always on

  void AddCamera(eng::GameObject* cam);
  void SwitchCameras();
};
