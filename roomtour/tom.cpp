/*
 * Registers two methods by name that pause and start the audio source on the same object, doing
 * nothing without one.
 */
#include "roomtour/tom.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

DH_COMPONENT(tom) {
  t.method("Pause_Sound", &tom::Pause_Sound);
  t.method("Start_Sound", &tom::Start_Sound);
  t.needsOnObject<eng::AudioSource>("a sound source");
}

void tom::Pause_Sound() {
  if (auto* s = GetComponent<eng::AudioSource>()) s->Pause();
}

void tom::Start_Sound() {
  if (auto* s = GetComponent<eng::AudioSource>()) s->Play();
}
