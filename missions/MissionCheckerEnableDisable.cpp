/*
 * Registers the marker with no fields, methods or scene requirements.
 */
#include "missions/MissionCheckerEnableDisable.h"

#include "engine/core/Registry.h"

DH_COMPONENT(MissionCheckerEnableDisable) {}
