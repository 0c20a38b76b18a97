#pragma once
// Three development-view circles marking a point; nothing outside --dev.
#include "engine/core/Math.h"

namespace paths {
void DrawWireSphere(eng::Vector3 centre, float radius, eng::Color color);
}
