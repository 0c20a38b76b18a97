#pragma once
// Progress of the delivery missions: the settings keys, the level table and
// the few formulas that tie them together. Everything that turns a level
// number into a key, a room or an object name goes through here.
#include <array>
#include <string>
#include <string_view>

namespace progress {

// Settings keys of the delivery game.
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kLockKeyPrefix = "dust_Level";
inline constexpr const char* kDroneModelPrefs = "DroneModelPrefs";
inline constexpr const char* kThisIsFake = "ThisIsFake";
inline constexpr const char* kBettryAmountForPlayerPref = "BettryAmountForPlayerPref";
inline constexpr const char* kHealthAmount = "HealthAmount";
inline constexpr const char* kVersionNum = "VersionNum";

inline constexpr int kLevelCount = 18;
inline constexpr int kSlotsPerRoom = 6;
inline constexpr int kLastLevel = kLevelCount - 1;

enum class RoomGroup { Kitchen = 0, LivingRoom = 1, ComputerTable = 2 };

// One row per level number.
struct LevelInfo {
  int level;
  const char* menuHandler;    // the menu button's handler that selects it
  const char* setupList;      // Main_Script list holding its set-up ("Kitchen", "Room", "ComputerTable")
  int setupIndex;             // entry in that list
  const char* objectName;     // the scene object the drone must carry
  const char* dropTargetList; // RayCastingForDetect list holding its drop target
  int dropTargetIndex;
};

const std::array<LevelInfo, kLevelCount>& LevelTable();

// 0..17 is a level; anything else selects nothing.
constexpr bool IsLevel(int level) { return level >= 0 && level < kLevelCount; }
// Room group (0 kitchen, 1 living room, 2 computer table) and slot; -1 for a non-level.
constexpr int RoomOf(int level) { return IsLevel(level) ? level / kSlotsPerRoom : -1; }
constexpr int SlotOf(int level) { return IsLevel(level) ? level % kSlotsPerRoom : -1; }

// "dust_Level" + (level + 1): the key that holds the level's lock state.
std::string LockKey(int level);
// "dust_Level" + (level + 2): the key a win of `level` writes (level 17 gives "dust_Level19").
std::string UnlockKeyAfterWin(int level);
// The level a won mission moves on to: level + 1, except the last stays.
constexpr int NextLevelAfterWin(int level) { return level == kLastLevel ? kLastLevel : level + 1; }
// A lock key's value reads unlocked: 1, or 0 for the first level's key (never written on a fresh install).
constexpr bool ReadsUnlocked(int level, int storedValue) {
  return storedValue == 1 || (level == 0 && storedValue == 0);
}

// The level whose object carries this exact name, or -1.
int LevelOfObject(std::string_view objectName);

// The stored level number (a missing key reads 0). Not validated.
int StoredLevel();

}  // namespace progress
