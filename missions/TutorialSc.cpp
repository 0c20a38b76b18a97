/*
 * Swaps instruction objects by list index: entries 0 and 1 start hidden, and entering the trigger
 * shows them and hides 2 and 3, with nothing here to reverse it.
 */
#include "missions/TutorialSc.h"

#include "core/ObjectLists.h"
#include "engine/core/Registry.h"

DH_COMPONENT(TutorialSc) { t.field("Instr", &TutorialSc::Instr).length(4).allSet(); }

void TutorialSc::Start() {
  lists::SetShown(Instr, 0, false);
  lists::SetShown(Instr, 1, false);
}

void TutorialSc::OnTriggerEnter(eng::Collider&) {
  lists::SetShown(Instr, 0, true);
  lists::SetShown(Instr, 1, true);
  lists::SetShown(Instr, 2, false);
  lists::SetShown(Instr, 3, false);
}
