// The key formulas and the level table that every delivery component shares.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/LevelRows.h"
#include "core/Progress.h"

namespace {

struct KeyCase {
  int level;
  const char* lockKey;
  const char* unlockKey;
  int room, slot, next;
};

// Levels count from 0 but key names from 1: level 9 is locked by "dust_Level10" and a win opens
// "dust_Level11". Rooms hold six levels, so level 9 is in room 9 / 6 = 1, slot 9 % 6 = 3.
TEST(Progress, KeyFormulas) {
  const KeyCase cases[] = {
      {0, "dust_Level1", "dust_Level2", 0, 0, 1},
      {4, "dust_Level5", "dust_Level6", 0, 4, 5},
      {5, "dust_Level6", "dust_Level7", 0, 5, 6},
      {6, "dust_Level7", "dust_Level8", 1, 0, 7},
      {9, "dust_Level10", "dust_Level11", 1, 3, 10},
      {11, "dust_Level12", "dust_Level13", 1, 5, 12},
      {12, "dust_Level13", "dust_Level14", 2, 0, 13},
      // The last level writes a key no screen reads and stays selected.
      {17, "dust_Level18", "dust_Level19", 2, 5, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(progress::LockKey(c.level), c.lockKey);
    EXPECT_EQ(progress::UnlockKeyAfterWin(c.level), c.unlockKey);
    EXPECT_EQ(progress::RoomOf(c.level), c.room);
    EXPECT_EQ(progress::SlotOf(c.level), c.slot);
    EXPECT_EQ(progress::NextLevelAfterWin(c.level), c.next);
  }
}

// -1 and 18 are the nearest numbers outside 0 to 17. For -1, plain division gives room 0, so the
// range has to be checked before dividing.
TEST(Progress, NumbersOutsideTheTableAreNoLevel) {
  // Integer division would put -1 in the kitchen; it must select nothing.
  for (int level : {-7, -1, 18, 100}) {
    SCOPED_TRACE(level);
    EXPECT_FALSE(progress::IsLevel(level));
    EXPECT_EQ(progress::RoomOf(level), -1);
    EXPECT_EQ(progress::SlotOf(level), -1);
  }
}

// The arguments are the level and its stored value. In these cases 1 unlocks, 0 unlocks level 0
// but not level 1, and neither 2 nor -1 unlocks.
TEST(Progress, LockValues) {
  EXPECT_TRUE(progress::ReadsUnlocked(0, 0)) << "a fresh install opens the first level";
  EXPECT_TRUE(progress::ReadsUnlocked(0, 1));
  EXPECT_FALSE(progress::ReadsUnlocked(1, 0));
  EXPECT_TRUE(progress::ReadsUnlocked(1, 1));
  EXPECT_FALSE(progress::ReadsUnlocked(3, 2));
  EXPECT_FALSE(progress::ReadsUnlocked(0, -1));
}

TEST(Progress, TableRowsMatchTheirRoomAndSlot) {
  // Both arrays are indexed by room, so their order has to match RoomOf: level 9 must name "Room"
  // and "_RectsForPickingLivingRoom", each with index 3.
  static const char* setupLists[] = {"Kitchen", "Room", "ComputerTable"};
  static const char* targetLists[] = {"_RectsForPicking", "_RectsForPickingLivingRoom",
                                      "_RectsForPickingComputerTable"};
  // A set drops duplicates, so a final size of 18 proves that no two rows share a name or handler.
  std::set<std::string> names, handlers;
  for (int level = 0; level < progress::kLevelCount; ++level) {
    const auto& row = progress::LevelTable()[level];
    SCOPED_TRACE(row.objectName);
    EXPECT_EQ(row.level, level);
    EXPECT_STREQ(row.setupList, setupLists[progress::RoomOf(level)]);
    EXPECT_STREQ(row.dropTargetList, targetLists[progress::RoomOf(level)]);
    EXPECT_EQ(row.setupIndex, progress::SlotOf(level));
    EXPECT_EQ(row.dropTargetIndex, progress::SlotOf(level));
    EXPECT_EQ(progress::LevelOfObject(row.objectName), level);
    names.insert(row.objectName);
    handlers.insert(row.menuHandler);
  }
  EXPECT_EQ(names.size(), 18u) << "picking finds the level by the object's name";
  EXPECT_EQ(handlers.size(), 18u);
}

// Every row against the names written out by hand.
TEST(Progress, TableRowsAreTheLevelsNames) {
  for (const LevelRow& want : kLevelRows) {
    // Looked up by the level in the handwritten row, so the order of those rows does not matter.
    const auto& row = progress::LevelTable()[want.level];
    EXPECT_EQ(row.level, want.level);
    EXPECT_STREQ(row.menuHandler, want.menuHandler) << want.level;
    EXPECT_STREQ(row.objectName, want.objectName) << want.level;
  }
}

// Near misses must not match: the lookup neither ignores case, nor trims spaces, nor accepts a
// part or an extension of a name. No match gives -1.
TEST(Progress, ObjectNamesCompareExactly) {
  for (const char* name : {"glass", "Glass ", "Glass (1)", "Parent", "", "MOUSE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(progress::LevelOfObject(name), -1);
  }
}

}  // namespace
