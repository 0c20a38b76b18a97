/*
 * Binds the light's five fields to their text names for the component registry.
 */
#include "engine/render/Light.h"

#include "engine/core/Registry.h"

namespace eng {

DH_COMPONENT(Light) {
  t.field("type", &Light::type);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("shadows", &Light::shadows);
}

}  // namespace eng
