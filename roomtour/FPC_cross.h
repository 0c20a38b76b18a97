#pragma once
// A crosshair in the middle of the screen, in screen pixels at the picture's
// own size (not stretched with the canvas). The mouse pointer is hidden.
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/ui/Picture.h"

class FPC_cross : public eng::Component {
 public:
  eng::Asset<eng::Picture> cross;

  void Awake() override;
  void OnGUI() override;
};
