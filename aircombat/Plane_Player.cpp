/*
 * Registers a marker component with no fields and no required neighbours.
 */
#include "aircombat/Plane_Player.h"

#include "engine/core/Registry.h"

DH_COMPONENT(Plane_Player) {}
