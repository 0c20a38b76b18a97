#pragma once
// Marks a door of the house. It has no behaviour of its own.
#include "engine/core/Component.h"

class openable_door : public eng::Component {};
