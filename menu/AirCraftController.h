#pragma once
// Store preview: a two-state toggle on the picture of the object "Button".
// Pressed while it shows "button Normal" the preview "drone_model_InWorking"
// sinks each frame; pressed again it stops.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/ui/Picture.h"

class AirCraftController : public eng::Component {
 public:
  std::vector<eng::Asset<eng::Picture>> Normal;  // at least two button pictures
  // 1 idle, 2 sinking, 3 rising; shared by every instance.
  inline static int count = 1;

  inline static const char* const buttonName = "Button";
  inline static const char* const previewName = "drone_model_InWorking";

  void Start() override;
  void Update() override;
  void changeSprite();
};
