/*
 * Registers a marker component that has no fields to set.
 */
#include "aircombat/Plane_AI.h"

#include "engine/core/Registry.h"

DH_COMPONENT(Plane_AI) {}
