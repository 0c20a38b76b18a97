/*
 * Registers the marker type so that scenes can use it.
 */
#include "roomtour/openable_door.h"

#include "engine/core/Registry.h"

DH_COMPONENT(openable_door) {}
