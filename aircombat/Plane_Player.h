#pragma once
// Marks the player's aircraft in a scene; no behaviour of its own.
#include "engine/core/Component.h"

class Plane_Player : public eng::Component {};
