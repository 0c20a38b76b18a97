/*
 * Answers level questions from one fixed table and from the stored settings. Row order equals
 * level number, the room changes every six rows, and both list indexes in a row are the level's
 * slot in its room. Levels count from 0 but lock keys from 1, and the two key builders carry that
 * shift.
 */
#include "core/Progress.h"

#include "engine/settings/Settings.h"

namespace progress {

const std::array<LevelInfo, kLevelCount>& LevelTable() {
  // One copy serves every call, so the returned reference stays valid until the program exits.
  static const std::array<LevelInfo, kLevelCount> table{{
      {0, "BottelBtnWork", "Kitchen", 0, "Bottel", "_RectsForPicking", 0},
      {1, "GlassButton", "Kitchen", 1, "Glass", "_RectsForPicking", 1},
      {2, "KnifeButton", "Kitchen", 2, "ParentKnife", "_RectsForPicking", 2},
      {3, "FruitButton", "Kitchen", 3, "ParentFruitBox", "_RectsForPicking", 3},
      {4, "JuiceButton", "Kitchen", 4, "ParentJuice", "_RectsForPicking", 4},
      {5, "PlateButton", "Kitchen", 5, "ParentPlate", "_RectsForPicking", 5},
      {6, "BottleButtonLiving", "Room", 0, "ParentBottelLive", "_RectsForPickingLivingRoom", 0},
      {7, "CanButtonLiving", "Room", 1, "ParentCan", "_RectsForPickingLivingRoom", 1},
      {8, "CoffeeButtonLiving", "Room", 2, "ParentMug", "_RectsForPickingLivingRoom", 2},
      {9, "GlassButtonLiving", "Room", 3, "ParentGlassLive", "_RectsForPickingLivingRoom", 3},
      {10, "MagzineButtonLiving", "Room", 4, "ParentMagzine", "_RectsForPickingLivingRoom", 4},
      {11, "BookButtonLiving", "Room", 5, "ParentBookLive", "_RectsForPickingLivingRoom", 5},
      {12, "MouseButtonComputer", "ComputerTable", 0, "Mouse", "_RectsForPickingComputerTable", 0},
      {13, "TabButtonComputer", "ComputerTable", 1, "ParentTab", "_RectsForPickingComputerTable", 1},
      {14, "USBButtonComputer", "ComputerTable", 2, "MountainDew", "_RectsForPickingComputerTable", 2},
      {15, "MobileButtonComputer", "ComputerTable", 3, "ParentMobile", "_RectsForPickingComputerTable", 3},
      {16, "CoffeeButtonComputer", "ComputerTable", 4, "ParentMugComputer", "_RectsForPickingComputerTable", 4},
      {17, "BooksButtonComputer", "ComputerTable", 5, "ParentBookComputer", "_RectsForPickingComputerTable", 5},
  }};
  return table;
}

// Level 0 gives "dust_Level1"; the level is not range-checked.
std::string LockKey(int level) { return kLockKeyPrefix + std::to_string(level + 1); }

// Same key as LockKey(level + 1): winning level 0 names "dust_Level2", which is level 1's lock.
std::string UnlockKeyAfterWin(int level) { return kLockKeyPrefix + std::to_string(level + 2); }

// The whole name must match, case included: "ParentMug" gives 8, "ParentMugComputer" gives 16.
int LevelOfObject(std::string_view objectName) {
  // Table order decides: the first equal name wins.
  for (const LevelInfo& row : LevelTable())
    if (objectName == row.objectName) return row.level;
  return -1;
}

// Check the result with IsLevel before using it as a table index.
int StoredLevel() { return eng::Settings::GetInt(kLevelSelection); }

}  // namespace progress
