/*
 * Builds the per-level and per-drone settings keys, works out the star balance and scales the
 * interface canvas to the screen.
 */
#include "roomtour/TourStore.h"

#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/ui/GUI.h"

namespace tour {

std::string StarKey(int level) { return std::to_string(level); }

std::string OwnKey(int drone) { return "drone" + std::to_string(drone + 1); }

// The balance is not stored: each call sums the level entries afresh, so it follows any change to
// them.
int StarTotal() {
  int total = 0;
  for (int d = 0; d < kLevels; ++d) total += eng::Settings::GetInt(StarKey(d));
  return total - eng::Settings::GetInt(kKharchaPani);
}

void UseCanvas(float nativeWidth, float nativeHeight) {
  // The axes scale separately: 1920 x 1080 gives 1.5 across and 1.35 down.
  const float sx = static_cast<float>(eng::Screen::width()) / nativeWidth;
  const float sy = static_cast<float>(eng::Screen::height()) / nativeHeight;
  eng::GUI::SetMatrix(eng::TRS({0, 0, 0}, eng::Identity(), {sx, sy, 1}));
}

}  // namespace tour
