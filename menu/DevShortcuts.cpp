/*
 * Answers false while no engine exists, before reading any options.
 */
#include "menu/DevShortcuts.h"

#include "engine/core/Engine.h"

namespace DevShortcuts {

bool enabled() { return eng::Engine::exists() && eng::Engine::current().options().development; }

}  // namespace DevShortcuts
