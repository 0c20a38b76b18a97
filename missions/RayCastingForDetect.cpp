/*
 * Runs the pick, carry and release cycle on ObjectPicked and Flage. Update casts the ray; a
 * carryable hit with nothing held and the window shut is parented to the ray origin. DropButton
 * detaches it and opens the window, which a timer shuts again. ObjectPicked keeps the name through
 * the window, so the name and the flag are cleared together. Both are static and also used by
 * other components: MissionFaileCoding tests the flag and resets both, and RecArrows compares the
 * name.
 */
#include "missions/RayCastingForDetect.h"

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

DH_COMPONENT(RayCastingForDetect) {
  t.field("raycastObject", &RayCastingForDetect::raycastObject).required();
  t.field("ChangeFXKitchen", &RayCastingForDetect::ChangeFXKitchen).length(6).allSet();
  t.field("ChangeFXLivingRoom", &RayCastingForDetect::ChangeFXLivingRoom).length(6).allSet();
  t.field("ChangeFXComputerTable", &RayCastingForDetect::ChangeFXComputerTable).length(6).allSet();
  t.field("_RectsForPicking", &RayCastingForDetect::_RectsForPicking).length(6).allSet();
  t.field("_RectsForPickingLivingRoom", &RayCastingForDetect::_RectsForPickingLivingRoom).length(6).allSet();
  t.field("_RectsForPickingComputerTable", &RayCastingForDetect::_RectsForPickingComputerTable).length(6).allSet();
  t.field("FollowArrowTwo", &RayCastingForDetect::FollowArrowTwo).length(2).allSet();
  t.field("Insctruction", &RayCastingForDetect::Insctruction).length(3).allSet();
  t.field("FX", &RayCastingForDetect::FX);
  t.method("DropButton", &RayCastingForDetect::DropButton).bound();
  t.method("OffFlageAfter4Sec", &RayCastingForDetect::OffFlageAfter4Sec);
  t.method("ObjetRectOff", &RayCastingForDetect::ObjetRectOff);
  t.method("OffTutorailPhase", &RayCastingForDetect::OffTutorailPhase);
  t.method("OffTutorailPhaseTwo", &RayCastingForDetect::OffTutorailPhaseTwo);
  t.needsName("RayCasting Object");
  t.needsTag("ThisObj");
}

namespace {
constexpr int kSlots = progress::kSlotsPerRoom;

// The tutorial level's arrows: `arrow` shown and the other hidden there, both hidden elsewhere.
void PointArrows(const lists::ObjectList& arrows, int arrow) {
  if (progress::StoredLevel() == 0) {
    lists::ShowOnly(arrows, arrow, 2);
  } else {
    lists::SetShown(arrows, 0, false);
    lists::SetShown(arrows, 1, false);
  }
}
}  // namespace

void RayCastingForDetect::Start() {
  PointArrows(FollowArrowTwo, 0);
  FX = false;
  // Statics outlive a scene load, so whatever the former mission left is cleared here.
  Flage = false;
  ObjectPicked.clear();
  lists::SetShown(Insctruction, 0, true);
  Invoke("OffTutorailPhase", kTutorialSecondPanelAt);
  // Panel 0 gives way to panel 1 after 5.4 s; panel 2 is scheduled by a pick.
  ObjetRectOff();
  SetAllHighlights(true);
}

void RayCastingForDetect::Update() {
  // Runs before the FX test, so a touch that sets FX puts the highlights out in the same frame.
  CheckForHit();
  if (FX) SetAllHighlights(false);
}

// The hit holds raw pointers to scene objects; emptying it keeps a later frame from reaching an
// object that has since been destroyed.
void RayCastingForDetect::LateUpdate() { objectHit = eng::RaycastHit{}; }

void RayCastingForDetect::CheckForHit() {
  eng::GameObject* origin = raycastObject.get();
  if (!origin) return;
  const eng::Transform& ray = origin->transform();
  const eng::Vector3 o = ray.position();
  // The origin's local back direction in world space, so the ray turns with the origin.
  const eng::Vector3 d = ray.TransformDirection(eng::vec3::back);
  Debug::DrawRay(o, d * kDebugLineLength, eng::Color::green());

  objectHit = eng::RaycastHit{};
  // A miss ends the check here and leaves the targets and highlights as they are.
  if (!eng::Physics::Raycast(o, d, objectHit, kPickRayLength) || !objectHit.gameObject) return;
  eng::GameObject& hit = *objectHit.gameObject;
  Debug::Log("This Object Having Tag: " + hit.tag());
  Debug::Log("This Object Having Name: " + hit.name());

  // The empty-name test stops the held object, which the ray may go on touching, from being picked
  // again. After a drop the flag bars a pick as well, so a falling object is not caught back
  // within the window.
  if (hit.CompareTag("ThisObj") && ObjectPicked.empty() && !Flage) {
    ObjectPicked = hit.name();
    hit.transform().SetParent(&origin->transform(), true);
    eng::Transform* parent = hit.transform().parent();
    Debug::Log("Player's Grand parent: " + (parent ? parent->gameObject().name() : std::string()));
    PointArrows(FollowArrowTwo, 1);
    Invoke("OffTutorailPhaseTwo", kTutorialThirdPanelAfterPick);
  } else if (Flage) {
    Debug::Log("Dont Do Any tHING becasue of your flage is :True");
  }

  // Whatever was touched, picked or not, lights the target of its name.
  ShowTargetOf(hit.name());
}

// A name outside the level table gives a negative level and changes nothing, so touching a wall
// does not put the highlights out. Level 8, for example, is room 1, slot 2: entry 2 of the
// living-room targets is shown and the kitchen targets are hidden. A room's case hides the rooms
// before it, not those after it.
void RayCastingForDetect::ShowTargetOf(const std::string& objectName) {
  const int level = progress::LevelOfObject(objectName);
  if (level < 0) return;
  const int slot = progress::SlotOf(level);
  switch (progress::RoomOf(level)) {
    case 0:
      lists::ShowOnly(_RectsForPicking, slot, kSlots);
      break;
    case 1:
      lists::ShowOnly(_RectsForPickingLivingRoom, slot, kSlots);
      for (int i = 0; i < kSlots; ++i) lists::SetShown(_RectsForPicking, i, false);
      break;
    default:
      lists::ShowOnly(_RectsForPickingComputerTable, slot, kSlots);
      for (int i = 0; i < kSlots; ++i) lists::SetShown(_RectsForPickingLivingRoom, i, false);
      for (int i = 0; i < kSlots; ++i) lists::SetShown(_RectsForPicking, i, false);
      break;
  }
  // Update reads this right after CheckForHit; within this class it is Start that lowers it again.
  FX = true;
  if (objectName == "ParentMug") {
    Debug::Log(std::string("Working:: Before FX: ") + (FX ? "True" : "False"));
    Debug::Log(std::string("Working:: After FX: ") + (FX ? "True" : "False"));
  }
}

void RayCastingForDetect::DropButton() {
  Debug::Log("The Object Which Picked By RayCasting : " + ObjectPicked);
  if (ObjectPicked.empty()) return;
  // Delivered and removed inside the window: nothing of that name is left to drop.
  eng::GameObject* held = eng::Find(ObjectPicked);
  if (!held) return;
  held->transform().SetParent(nullptr, true);
  if (auto* body = held->GetComponent<eng::Rigidbody>()) {
    body->useGravity = true;
    // A body at rest may be asleep, and gravity would not move it until it wakes.
    body->WakeUp();
  }
  // Opened only once an object has really been let go, since MissionFaileCoding takes contacts for
  // failures while this is set.
  Flage = true;
  Invoke("OffFlageAfter4Sec", kReleaseWindow);
}

// Both must be cleared: a flag left set or a name left filled would keep the next object from
// being picked.
void RayCastingForDetect::OffFlageAfter4Sec() {
  Flage = false;
  ObjectPicked.clear();
  Debug::Log("After 4 sec your flage is: False");
}

// Start hides all targets this way; afterwards a touched object lights its own.
void RayCastingForDetect::ObjetRectOff() {
  for (int i = 0; i < kSlots; ++i) lists::SetShown(_RectsForPicking, i, false);
  for (int i = 0; i < kSlots; ++i) lists::SetShown(_RectsForPickingLivingRoom, i, false);
  for (int i = 0; i < kSlots; ++i) lists::SetShown(_RectsForPickingComputerTable, i, false);
}

// Sets all three panels, so the result does not depend on which one was showing.
void RayCastingForDetect::OffTutorailPhase() {
  lists::SetShown(Insctruction, 0, false);
  lists::SetShown(Insctruction, 1, true);
  lists::SetShown(Insctruction, 2, false);
}

void RayCastingForDetect::OffTutorailPhaseTwo() {
  lists::SetShown(Insctruction, 2, true);
  lists::SetShown(Insctruction, 0, false);
  lists::SetShown(Insctruction, 1, false);
}

void RayCastingForDetect::SetAllHighlights(bool shown) {
  // Loops over pointers because listing the vectors themselves would copy them.
  for (const auto* list : {&ChangeFXKitchen, &ChangeFXLivingRoom, &ChangeFXComputerTable})
    for (int i = 0; i < kSlots; ++i) lists::SetShown(*list, i, shown);
}
