#pragma once
// The active objects with a tag, in scene order, looked up once a frame per
// tag: every enemy pilot scans the same tags every frame, and a walk over the
// whole scene per pilot would make the frame grow with the square of the
// number of aircraft. Weak handles, so an object destroyed during the frame
// simply reads empty; an object tagged later in the frame is seen from the
// next frame on.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace aircombat {

const std::vector<eng::Ref<eng::GameObject>>& TaggedObjects(std::string_view tag);

}  // namespace aircombat
