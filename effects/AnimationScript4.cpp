/*
 * Requests "maleRun" every frame and sets loop mode again each time, undoing outside changes.
 */
#include "effects/AnimationScript4.h"

#include "effects/LoopClip.h"
#include "engine/core/Registry.h"

DH_COMPONENT(AnimationScript4) { effects::NeedsLoopClip(t, AnimationScript4::kClip); }

void AnimationScript4::Update() { effects::LoopClip(gameObject(), player_, kClip); }
