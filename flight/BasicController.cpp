/*
 * Sums the steps of the held keys before moving, so opposite keys cancel, and writes the position
 * only when the sum is not zero.
 */
#include "flight/BasicController.h"

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

DH_COMPONENT(BasicController) {}

void BasicController::Update() {
  struct Step {
    eng::KeyCode key;
    eng::Vector3 by;
  };
  // A raises x and D lowers it, as the desktop build has always flown.
  static constexpr Step kSteps[] = {
      {eng::KeyCode::W, {0, 0, 1}},  {eng::KeyCode::A, {1, 0, 0}}, {eng::KeyCode::S, {0, 0, -1}},
      {eng::KeyCode::D, {-1, 0, 0}}, {eng::KeyCode::Q, {0, 1, 0}}, {eng::KeyCode::E, {0, -1, 0}},
  };
  eng::Vector3 move{0, 0, 0};
  // W and Q together give (0, 1, 1): steps add up unscaled, without frame time.
  for (const Step& s : kSteps)
    if (eng::Input::GetKey(s.key)) move += s.by;
  if (move != eng::Vector3(0, 0, 0)) transform().SetPosition(transform().position() + move);
}
