#include "flight/Propeller.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DH_COMPONENT(Propeller) {
  t.field("m_propellerThrottle", &Propeller::m_propellerThrottle);
  t.field("counterclockwise", &Propeller::counterclockwise);
}

// A turn about its own up axis through its own position: the turn about the
// world's view of that axis, made in its local frame, so that neither its
// world pose nor its parents' is read.
void Propeller::Update() {
  const float degrees = counterclockwise * (eng::Time::deltaTime() * m_propellerThrottle * c_propellerMultiplier);
  transform().Rotate(eng::vec3::up, degrees, eng::Space::Self);
}
