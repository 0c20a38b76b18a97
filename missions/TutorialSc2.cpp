/*
 * Hides entry 0 at the start and shows it on trigger entry; nothing here hides it again.
 */
#include "missions/TutorialSc2.h"

#include "core/ObjectLists.h"
#include "engine/core/Registry.h"

DH_COMPONENT(TutorialSc2) { t.field("INss", &TutorialSc2::INss).atLeast(1).allSet(); }

void TutorialSc2::Start() { lists::SetShown(INss, 0, false); }

void TutorialSc2::OnTriggerEnter(eng::Collider&) { lists::SetShown(INss, 0, true); }
