/*
 * Requests the "walk" clip every frame and declares that its object needs it.
 */
#include "effects/AnimationScript.h"

#include "effects/LoopClip.h"
#include "engine/core/Registry.h"

DH_COMPONENT(AnimationScript) { effects::NeedsLoopClip(t, AnimationScript::kClip); }

void AnimationScript::Update() { effects::LoopClip(gameObject(), player_, kClip); }
