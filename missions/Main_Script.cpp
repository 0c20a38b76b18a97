#include "missions/Main_Script.h"

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "missions/_RectScript.h"

DH_COMPONENT(Main_Script) {
  t.field("AllObject", &Main_Script::AllObject).length(3).allSet();
  t.field("Kitchen", &Main_Script::Kitchen).length(6).allSet();
  t.field("Room", &Main_Script::Room).length(6).allSet();
  t.field("ComputerTable", &Main_Script::ComputerTable).length(6).allSet();
}

void Main_Script::Start() {
  lists::SetShown(AllObject, 0, false);
  lists::SetShown(AllObject, 1, true);
  lists::SetShown(AllObject, 2, false);
}

void Main_Script::Update() {
  // Delivery view: one delivery shows the finished view; a count of 0 leaves
  // whatever is shown.
  if (_RectScript::score == 1) {
    lists::SetShown(AllObject, 0, true);
    lists::SetShown(AllObject, 1, false);
  } else if (_RectScript::score != 0) {
    lists::SetShown(AllObject, 0, false);
    lists::SetShown(AllObject, 1, true);
  }

  const int level = progress::StoredLevel();
  const int slot = progress::SlotOf(level);
  switch (progress::RoomOf(level)) {
    case 0:
      lists::ShowOnly(Kitchen, slot, progress::kSlotsPerRoom);
      break;
    case 1:
      // A room group never hides the groups above it: those start hidden in the scene.
      lists::ShowOnly(Room, slot, progress::kSlotsPerRoom);
      lists::SetAllShown(Kitchen, false);
      break;
    case 2:
      lists::ShowOnly(ComputerTable, slot, progress::kSlotsPerRoom);
      lists::SetAllShown(Room, false);
      lists::SetAllShown(Kitchen, false);
      break;
    default:
      return;  // not a level: the scene stays as it is
  }

  if (level == 4) Debug::Log("4");
  else if (level == 5) Debug::Log("5");
  else if ((level >= 6 && level <= 13) || (level >= 15 && level <= 17)) Debug::Log("6");
}
