/*
 * Makes collisions with tagged objects hurt the aircraft: a contact that passes the tag test plays
 * a sound and is sent as ApplyDamage to the aircraft's own object, where the DamageManager counts
 * it.
 */
#include "aircombat/FlightOnHit.h"

#include <algorithm>

#include "aircombat/DamageManager.h"
#include "aircombat/DamagePackage.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

DH_COMPONENT(FlightOnHit) {
  t.field("Tag", &FlightOnHit::Tag).atLeast(1);
  t.field("AirportTag", &FlightOnHit::AirportTag);
  t.field("Damage", &FlightOnHit::Damage);
  t.field("SoundOnHit", &FlightOnHit::SoundOnHit);
  t.needsOnObject<DamageManager>("a DamageManager");
  t.needsOnObject<eng::Rigidbody>("a Rigidbody");  // contacts reach a body's object
}

void FlightOnHit::OnCollisionEnter(const eng::Collision& c) {
  eng::GameObject* other = c.gameObject;
  if (!other) return;
  const std::string& tag = other->tag();
  // The airport is exempt even when its tag is also listed in Tag.
  if (std::find(Tag.begin(), Tag.end(), tag) == Tag.end() || tag == AirportTag) return;
  // Guards the draw below, which has nothing to index in an empty list.
  if (!SoundOnHit.empty()) {
    const auto& clip = SoundOnHit[eng::Random::Range(0, static_cast<int>(SoundOnHit.size()))];
    eng::AudioSource::PlayClipAtPoint(clip, transform().position());
  }
  // The object struck stands as the owner of the damage, so a fatal crash reports it as the
  // killer.
  gameObject().SendMessage("ApplyDamage", DamagePackage{Damage, eng::Ref<eng::GameObject>(other)});
}
