/*
 * Registers a component that takes its behaviour and registration from TextCamOn.
 */
#include "missions/DropTriger.h"

#include "engine/core/Registry.h"

DH_COMPONENT(DropTriger) { t.base<TextCamOn>(); }
