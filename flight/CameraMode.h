#pragma once
// How the follow camera moves: towards its anchor, towards the anchor's first
// child, or not at all (it only turns to the drone).
#include "engine/core/FieldCodec.h"

enum class CameraMode { normalMode = 0, targetMode = 1, aimMode = 2 };

DH_ENUM(CameraMode, "normalMode", "targetMode", "aimMode");
