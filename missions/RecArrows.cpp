/*
 * Polls the name held by RayCastingForDetect against the object of the level that PointingArrows
 * stored, and swaps the arrows on a match. The polling goes on after a match and sets the same
 * states again while the object is held.
 */
#include "missions/RecArrows.h"

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"
#include "missions/RayCastingForDetect.h"

DH_COMPONENT(RecArrows) {
  t.field("ArrowsObj", &RecArrows::ArrowsObj).length(5).allSet();
  t.field("ArrowsRec", &RecArrows::ArrowsRec).length(5).allSet();
  t.field("Arow", &RecArrows::Arow).required();
  t.field("Rec", &RecArrows::Rec).required();
  t.method("RectsForDes", &RecArrows::RectsForDes);
}

const char* RecArrows::GuidedObject(int thisIsFake) {
  // The remembered value is the kitchen level itself.
  if (thisIsFake < 1 || thisIsFake > 5) return nullptr;
  // The value is used directly as the table index, hence the range check before it: 3 reads row 3.
  return progress::LevelTable()[static_cast<std::size_t>(thisIsFake)].objectName;
}

void RecArrows::Start() {
  if (eng::GameObject* r = Rec.get()) r->SetActive(false);
  InvokeRepeating("RectsForDes", kCheckInterval, kCheckInterval);
}

void RecArrows::RectsForDes() {
  // Read anew at each check, so it does not matter whether PointingArrows started first.
  const int k = eng::Settings::GetInt(progress::kThisIsFake);
  const char* object = GuidedObject(k);
  if (!object || RayCastingForDetect::ObjectPicked != object) return;
  if (eng::GameObject* r = Rec.get()) r->SetActive(true);
  // k is 1 to 5 here, the entries 0 to 4.
  lists::SetShown(ArrowsRec, k - 1, true);
  lists::SetShown(ArrowsObj, k - 1, false);
  if (eng::GameObject* a = Arow.get()) a->SetActive(false);
}
