#pragma once
// A camera's own sky: when its camera clears to the sky, this material's
// colour (and "_Tint", if set) is the sky colour instead of the default sky.
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/render/Material.h"

namespace eng {

class Skybox : public Component {
 public:
  Asset<Material> material;
};

}  // namespace eng
