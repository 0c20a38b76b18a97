#pragma once
// Where the game is heard from (usually on the main camera). Spatial sounds
// are attenuated and panned relative to the enabled listener.
#include "engine/core/Component.h"

namespace eng {

class AudioListener : public Component {
 public:
  static float volume;  // master volume, 0..1
  // The enabled listener on an active object, or null.
  static AudioListener* current();
};

}  // namespace eng
