#pragma once
// What a hit hands to a damage receiver with the message "ApplyDamage":
// how much, and who is credited with it (possibly nobody).
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct DamagePackage {
  int Damage = 0;
  eng::Ref<eng::GameObject> Owner;
};
