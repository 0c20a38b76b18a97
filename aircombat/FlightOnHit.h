#pragma once
// Scenery hurts: a collision of the aircraft with an object tagged one of
// Tag (but never the airport) damages the aircraft itself, the other object
// counted as the one that did it.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/physics/Collision.h"

class FlightOnHit : public eng::Component {
 public:
  std::vector<std::string> Tag{"Scene"};
  std::string AirportTag = "Airport";
  int Damage = 100;
  std::vector<eng::Asset<eng::AudioClip>> SoundOnHit;

  void OnCollisionEnter(const eng::Collision& c) override;
};
