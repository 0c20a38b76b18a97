#pragma once
// The game scene's one-shot sounds: each clip asked for plays once on this
// object's source, over whatever else is playing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"

class pd_sounds : public eng::Component {
 public:
  void smaster(eng::Asset<eng::AudioClip> atp);
};
