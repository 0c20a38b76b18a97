#pragma once
// Store preview: while the slider sits at an end (exactly 1 or -1) the preview
// model "drone_model_InWorking1" rises or sinks one unit per second.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class SliderScript : public eng::Component {
 public:
  eng::Ref<eng::Slider> SliderValue;

  inline static const char* const previewName = "drone_model_InWorking1";

  void Update() override;
  // Bound to the slider's value change.
  void ChangeCraft();
};
