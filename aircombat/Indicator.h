#pragma once
// The aiming aids of the player's aircraft, drawn with the immediate-mode
// interface: the crosshair of the current view (chase or cockpit) and a
// marker over every tagged object near the nose that the camera faces.
#include <string>
#include <vector>

#include "aircombat/FlightSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Picture.h"

enum class NavMode { Third = 0, Cockpit = 1, None = 2 };
DH_ENUM(NavMode, "Third", "Cockpit", "None");

class Indicator : public eng::Component {
 public:
  std::vector<std::string> TargetTag;
  std::vector<eng::Asset<eng::Picture>> NavTexture;  // marker per entry of TargetTag
  eng::Asset<eng::Picture> Crosshair;
  eng::Asset<eng::Picture> Crosshair_in;
  eng::Vector2 CrosshairOffset{0, 0};
  eng::Vector2 CrosshairOffset_in{0, 0};
  float DistanceSee = 800;
  float Alpha = 0.7f;
  std::vector<eng::Ref<eng::Camera>> CockpitCamera;
  int PrimaryCameraIndex = 0;
  bool Show = true;
  NavMode Mode = NavMode::Third;
  eng::Ref<FlightSystem> flight;
  eng::Ref<eng::Camera> CurrentCamera;

  static constexpr float kNoseCone = 0.7f;  // least cosine off the nose for a marker
  static constexpr float kViewCone = 0.5f;  // least cosine off the camera's view axis

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  void DrawTargetLockon(const eng::GameObject& o, int i);
};
