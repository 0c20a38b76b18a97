/*
 * Turns a trigger contact during the release window into a failure that TimeScaleMissionFale reads
 * through the static Fail flag. The contact handler raises the flags, calls the Android bridge and
 * schedules the reset. The buttons clear the same flags at once, together with the delivery count
 * and the held object's name.
 */
#include "missions/MissionFaileCoding.h"

#include "bridge/AndroidTool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "missions/RayCastingForDetect.h"
#include "missions/_RectScript.h"

DH_COMPONENT(MissionFaileCoding) {
  t.field("isMissionFailed", &MissionFaileCoding::isMissionFailed);
  t.method("isMissionFailedInvoke", &MissionFaileCoding::isMissionFailedInvoke);
  t.method("MissionFailManuButton", &MissionFaileCoding::MissionFailManuButton).bound();
  t.method("RestartButtonMissionFailed", &MissionFaileCoding::RestartButtonMissionFailed).bound();
  t.method("SameFun", &MissionFaileCoding::SameFun);
  t.needsOnObject<eng::BoxCollider>("a box collider");
}

void MissionFaileCoding::Start() {
  Fail = false;
  isMissionFailed = false;
}

void MissionFaileCoding::OnTriggerEnter(eng::Collider& other) {
  // Contacts with drop targets, contacts outside the release window and contacts after a reported
  // failure are ignored.
  if (other.CompareTag("Rects") || !RayCastingForDetect::Flage || isMissionFailed) return;
  Fail = true;
  isMissionFailed = true;
  if (AndroidTool* bridge = AndroidTool::single()) bridge->Ad2Func();
  Debug::Log("游戏失败True");
  // One report per mission: the trigger stays off after the reset.
  if (auto* box = GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
  Invoke("isMissionFailedInvoke", kResetAfter);
}

// Lowering Fail does not take the fail panel down: TimeScaleMissionFale switches its panels in
// Start and in its outcome branches, and none of them hides the panel because Fail dropped.
void MissionFaileCoding::isMissionFailedInvoke() {
  RayCastingForDetect::Flage = false;
  Fail = false;
  isMissionFailed = false;
}

void MissionFaileCoding::MissionFailManuButton() {
  RayCastingForDetect::Flage = false;
  _RectScript::score = 0;
  isMissionFailed = false;
  Fail = false;
  // The name is static and would carry over into the next mission, where a filled name blocks
  // picking.
  RayCastingForDetect::ObjectPicked.clear();
  eng::SceneManager::LoadScene("ManuBackUp");
}

void MissionFaileCoding::RestartButtonMissionFailed() {
  eng::SceneManager::LoadScene(eng::SceneManager::activeSceneIndex());
  _RectScript::score = 0;
  SameFun();
}

void MissionFaileCoding::SameFun() {
  RayCastingForDetect::Flage = false;
  RayCastingForDetect::ObjectPicked.clear();
  isMissionFailed = false;
  Fail = false;
}
