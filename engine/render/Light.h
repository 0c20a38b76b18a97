#pragma once
// A light for the forward renderer: one directional light (the brightest
// enabled one) and up to four point lights reach every surface.
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 8;  // point lights: no light beyond this distance (unset: about a room)
  bool shadows = false;  // directional: renderers that cast shadows darken what lies behind them from it
};

}  // namespace eng

DH_ENUM(eng::LightType, "Directional", "Point");
