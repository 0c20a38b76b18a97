#pragma once
// A marker on the mission's end-panel holder; it does nothing by itself.
#include "engine/core/Component.h"

class MissionCheckerEnableDisable : public eng::Component {};
