#pragma once
// The room-tour game's settings keys, its level numbering and the star total,
// shared by the menu scene and the game scene. Both scenes draw on a canvas of
// 1280 x 800 stretched over the screen.
#include <string>

namespace tour {

// Settings keys (all ints; an unset key reads 0).
inline constexpr const char* kLvl = "lvl";                  // page of the level grid, area the game starts in
inline constexpr const char* kDesiLvl = "desi_lvl";         // level number to play, 0..23
inline constexpr const char* kLvlChota = "lvl_chota";       // mission index within its area, 0..5
inline constexpr const char* kUnlvls = "unlvls";            // highest level number completed
inline constexpr const char* kKharchaPani = "kharcha_pani";  // stars spent in the shop
inline constexpr const char* kDnum = "dnum";                // chosen drone, 0..4
inline constexpr const char* kNojs = "nojs";                // layout switch; always 0
inline constexpr const char* kCamState = "cam_state";       // camera mode 0..2
inline constexpr const char* kHealthAmount = "HealthAmount";  // written by the delivery game only

inline constexpr int kLevels = 24;  // level numbers 0..23, three areas of eight
inline constexpr int kAreas = 3;
inline constexpr int kDrones = 5;
inline constexpr float kNativeWidth = 1280;
inline constexpr float kNativeHeight = 800;

// Levels 3, 7, ..., 23 are bonus missions, reached only by playing on.
constexpr bool IsBonus(int level) { return level >= 0 && level < kLevels && level % 4 == 3; }

// The key holding the best star count of a level: its number in decimal.
std::string StarKey(int level);
// "drone2" .. "drone5": ownership of shop drones 1..4 (drone 0 is always owned).
std::string OwnKey(int drone);
// Stars earned in all 24 levels minus the stars spent in the shop.
int StarTotal();

// Sets the interface matrix so that rectangles are given on the 1280 x 800
// canvas (stretched, not letterboxed, on other shapes of screen).
void UseCanvas(float nativeWidth = kNativeWidth, float nativeHeight = kNativeHeight);

}  // namespace tour
