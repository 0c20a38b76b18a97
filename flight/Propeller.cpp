#include "flight/Propeller.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DH_COMPONENT(Propeller) {
  t.field("m_propellerThrottle", &Propeller::m_propellerThrottle);
  t.field("counterclockwise", &Propeller::counterclockwise);
}

void Propeller::Update() {
  eng::Transform& t = transform();
  const float degrees = counterclockwise * (eng::Time::deltaTime() * m_propellerThrottle * c_propellerMultiplier);
  t.RotateAround(t.position(), t.up(), degrees);
}
