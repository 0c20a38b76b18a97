/*
 * Requests the "idle" clip every frame, reusing the animation player found earlier while it lives.
 */
#include "effects/AnimationScript1.h"

#include "effects/LoopClip.h"
#include "engine/core/Registry.h"

DH_COMPONENT(AnimationScript1) { effects::NeedsLoopClip(t, AnimationScript1::kClip); }

void AnimationScript1::Update() { effects::LoopClip(gameObject(), player_, kClip); }
