#pragma once
// Store preview: each press of its button nudges "drone_model_1" upwards.
#include "engine/core/Component.h"

class ChangeSprite : public eng::Component {
 public:
  inline static const char* const previewName = "drone_model_1";

  void OnClickGetHight();
};
