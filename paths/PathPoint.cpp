/*
 * Draws a blue wire sphere of radius 0.25 at the object while debug lines are enabled.
 */
#include "paths/PathPoint.h"

#include "engine/core/DebugLines.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "paths/WireSphere.h"

DH_COMPONENT(PathPoint) {}

void PathPoint::Update() {
  if (eng::DebugLines::enabled()) paths::DrawWireSphere(transform().position(), 0.25f, eng::Color::blue());
}
