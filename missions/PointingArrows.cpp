/*
 * Picks the arrow of the stored level at scene start and stores that level for RecArrows to read.
 */
#include "missions/PointingArrows.h"

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(PointingArrows) {
  t.field("PoitingArrowsForGameObjct", &PointingArrows::PoitingArrowsForGameObjct).length(5).allSet();
}

void PointingArrows::Start() {
  const int level = progress::StoredLevel();
  // Other levels leave the key and the arrows as they are.
  if (level < kFirstLevel || level > kLastLevel) return;
  eng::Settings::SetInt(progress::kThisIsFake, level);
  // Levels count from 1 and entries from 0: level 3 shows entry 2.
  lists::ShowOnly(PoitingArrowsForGameObjct, level - kFirstLevel, kArrowCount);
}
