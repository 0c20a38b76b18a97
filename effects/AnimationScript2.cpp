/*
 * Requests "maleIdle" every frame; without an animation player on the object, the update does
 * nothing.
 */
#include "effects/AnimationScript2.h"

#include "effects/LoopClip.h"
#include "engine/core/Registry.h"

DH_COMPONENT(AnimationScript2) { effects::NeedsLoopClip(t, AnimationScript2::kClip); }

void AnimationScript2::Update() { effects::LoopClip(gameObject(), player_, kClip); }
