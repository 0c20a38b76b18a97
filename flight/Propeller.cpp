#include "flight/Propeller.h"

#include <bit>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DH_COMPONENT(Propeller) {
  t.field("m_propellerThrottle", &Propeller::m_propellerThrottle);
  t.field("counterclockwise", &Propeller::counterclockwise);
}

// A turn about its own up axis through its own position: the turn about the
// world's view of that axis, made in its local frame, so that neither its
// world pose nor its parents' is read. The frame's turn is the same as the
// last one while throttle and frame time hold, so it is built only on a change.
void Propeller::Update() {
  const float degrees = counterclockwise * (eng::Time::deltaTime() * m_propellerThrottle * c_propellerMultiplier);
  // Compared bit for bit: -0 turns by a quaternion of its own.
  if (!haveStep_ || std::bit_cast<std::uint32_t>(degrees) != std::bit_cast<std::uint32_t>(stepDegrees_)) {
    step_ = eng::AngleAxis(degrees, eng::vec3::up);
    stepDegrees_ = degrees;
    haveStep_ = true;
  }
  eng::Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * step_);
}
