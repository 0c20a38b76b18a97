/*
 * Registers Skybox as a component with its material as a field.
 */
#include "engine/render/Skybox.h"

#include "engine/core/Registry.h"

namespace eng {

DH_COMPONENT(Skybox) { t.field("material", &Skybox::material); }

}  // namespace eng
