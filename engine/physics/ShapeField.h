#pragma once
// A collider's shape field (center, size, radius, height, direction,
// isTrigger): a Watched field (engine/core/Watched.h) of the physics domain.
// Assigning a different value bumps ShapeFieldStamp(), so the physics module
// skips looking at every collider's fields while the stamp is unchanged.
// Scene files set these fields as plain values.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Watched.h"

namespace eng {

struct ShapeFields {
  static inline std::uint64_t stamp = 1;
};

template <class T>
using ShapeField = Watched<T, ShapeFields>;

inline std::uint64_t ShapeFieldStamp() { return ShapeFields::stamp; }

}  // namespace eng
