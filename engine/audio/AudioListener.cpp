/*
 * Holds the master volume and looks up the listener in the current engine's world, if an engine
 * exists.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace eng {

DH_COMPONENT(AudioListener) {}

float AudioListener::volume = 1.f;

AudioListener* AudioListener::current() {
  return Engine::exists() ? Engine::current().world().FindObjectOfType<AudioListener>() : nullptr;
}

}  // namespace eng
