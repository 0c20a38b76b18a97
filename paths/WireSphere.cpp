/*
 * Approximates a sphere by a circle in each of the XY, XZ and YZ planes, 48 lines a call.
 */
#include "paths/WireSphere.h"

#include "engine/core/Log.h"

namespace paths {
void DrawWireSphere(eng::Vector3 c, float r, eng::Color color) {
  constexpr int kSteps = 16;
  for (int i = 0; i < kSteps; ++i) {
    // Each chord spans 22.5 degrees; at i = 15, b reaches the full turn and closes the circle.
    const float a = 2 * eng::Mathf::PI * i / kSteps, b = 2 * eng::Mathf::PI * (i + 1) / kSteps;
    const float ca = std::cos(a) * r, sa = std::sin(a) * r, cb = std::cos(b) * r, sb = std::sin(b) * r;
    Debug::DrawLine(c + eng::Vector3(ca, sa, 0), c + eng::Vector3(cb, sb, 0), color);
    Debug::DrawLine(c + eng::Vector3(ca, 0, sa), c + eng::Vector3(cb, 0, sb), color);
    Debug::DrawLine(c + eng::Vector3(0, ca, sa), c + eng::Vector3(0, cb, sb), color);
  }
}
}  // namespace paths
