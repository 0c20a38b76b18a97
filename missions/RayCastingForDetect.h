#pragma once
// The drone's magnet: a short pick ray out of the ray origin picks up the
// carryable object it touches, lights that object's drop target and puts the
// highlight effects out; the drop button lets the held object fall and opens
// the 4-second release window. Also runs the three tutorial panels and the
// two arrows of the tutorial level.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

class RayCastingForDetect : public eng::Component {
 public:
  using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

  // Length of the pick ray; the development line drawn along it is longer.
  static constexpr float kPickRayLength = 0.04f;
  static constexpr float kDebugLineLength = 0.07f;
  static constexpr float kReleaseWindow = 4.f;
  static constexpr float kTutorialSecondPanelAt = 5.4f;
  static constexpr float kTutorialThirdPanelAfterPick = 2.f;

  // Name of the held object; empty while nothing is held.
  static inline std::string ObjectPicked;
  // The release window is open: an object was let go less than 4 s ago.
  static inline bool Flage = false;

  eng::Ref<eng::GameObject> raycastObject;  // ray origin and parent of the held object ("RayCasting Object")
  ObjectList ChangeFXKitchen;
  ObjectList ChangeFXLivingRoom;
  ObjectList ChangeFXComputerTable;
  ObjectList _RectsForPicking;
  ObjectList _RectsForPickingLivingRoom;
  ObjectList _RectsForPickingComputerTable;
  ObjectList FollowArrowTwo;  // 0 toward the object, 1 toward the target (tutorial level only)
  ObjectList Insctruction;    // the three instruction panels, in order
  bool FX = false;            // a named object was touched: highlights stay out
  // Last hit of the pick ray; its pointers are cleared at the end of each frame's steps.
  eng::RaycastHit objectHit;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void CheckForHit();
  void DropButton();
  void OffFlageAfter4Sec();
  void ObjetRectOff();
  void OffTutorailPhase();
  void OffTutorailPhaseTwo();

 private:
  void ShowTargetOf(const std::string& objectName);
  void SetAllHighlights(bool shown);
};
