/*
 * Registers smaster by name and plays each clip through its own object's source, doing nothing
 * without one.
 */
#include "roomtour/pd_sounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

DH_COMPONENT(pd_sounds) {
  t.method("smaster", &pd_sounds::smaster);
  t.needsOnObject<eng::AudioSource>("a sound source");
}

void pd_sounds::smaster(eng::Asset<eng::AudioClip> atp) {
  if (auto* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(atp);
}
