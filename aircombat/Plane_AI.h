#pragma once
// Marks an enemy aircraft in a scene; no behaviour of its own.
#include "engine/core/Component.h"

class Plane_AI : public eng::Component {};
