/*
 * Requests "maleJump" every frame, using one constant for both the declared need and playback.
 */
#include "effects/AnimationScript3.h"

#include "effects/LoopClip.h"
#include "engine/core/Registry.h"

DH_COMPONENT(AnimationScript3) { effects::NeedsLoopClip(t, AnimationScript3::kClip); }

void AnimationScript3::Update() { effects::LoopClip(gameObject(), player_, kClip); }
