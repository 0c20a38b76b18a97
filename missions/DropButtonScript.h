#pragma once
// Marks the drop button of the play interface; the button's click is bound to
// RayCastingForDetect::DropButton in the scene.
#include "engine/core/Component.h"

class DropButtonScript : public eng::Component {};
