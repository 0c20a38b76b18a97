#pragma once
// Kinds of rewarded video the game asks the host for.
#include <string>

#include "engine/core/FieldCodec.h"

enum class AndroidToolEnum { None = 0, VideoClick = 1 };
DH_ENUM(AndroidToolEnum, "None", "VideoClick");

// Whether `k` is the number of a kind.
bool IsAndroidToolEnum(int k);
// The kind's name ("VideoClick"); a number that is no kind reads as itself.
std::string AndroidToolEnumName(int k);
inline std::string AndroidToolEnumName(AndroidToolEnum e) { return AndroidToolEnumName(static_cast<int>(e)); }
