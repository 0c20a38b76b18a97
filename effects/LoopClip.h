#pragma once
// What the looping-animation components share: keep one named clip of the
// object's animation player playing, looped.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Animation.h"

namespace effects {

// The object's animation player, kept between frames and looked up again only
// once it is gone (or before it was ever found). A copied component (a copy of
// its object) starts empty and finds its own object's player.
struct ClipPlayer {
  ClipPlayer() = default;
  ClipPlayer(const ClipPlayer&) {}
  ClipPlayer& operator=(const ClipPlayer&) {
    kept.reset();
    return *this;
  }
  eng::Ref<eng::Animation> kept;
};

// The clip is named by a view: its length comes with the constant, not from a
// count of its letters every frame.
inline void LoopClip(eng::GameObject& go, ClipPlayer& player, std::string_view clip) {
  eng::Animation* a = player.kept.get();
  if (!a) {
    a = go.GetComponent<eng::Animation>();
    player.kept = eng::Ref<eng::Animation>(a);
  }
  if (a) {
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
