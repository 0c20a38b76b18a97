/*
 * Registers a component with no fields, methods or behaviour of its own.
 */
#include "missions/DropButtonScript.h"

#include "engine/core/Registry.h"

DH_COMPONENT(DropButtonScript) {}
