#pragma once
// What the looping-animation components share: keep one named clip of the
// object's animation player playing, looped.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Animation.h"

namespace effects {

inline void LoopClip(eng::GameObject& go, const char* clip) {
  if (auto* a = go.GetComponent<eng::Animation>()) {
    a->Play(clip);
    a->wrapMode = eng::WrapMode::Loop;
  }
}

template <class T>
void NeedsLoopClip(T& t, const char* clip) {
  t.template needsOnObject<eng::Animation>(std::string("an animation player with a \"") + clip + "\" clip",
                                           [clip](const eng::Animation& a) { return a.GetClip(clip) != nullptr; });
}

}  // namespace effects
