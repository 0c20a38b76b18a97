/*
 * Charges trigger contacts to a static health value, copies that value to the settings store each
 * frame and flashes a picture for contacts on a fixed name list. An unlisted contact still costs
 * health and still starts the hide timer.
 */
#include "missions/OnCollisionShow.h"

#include <array>
#include <string>
#include <string_view>

#include "core/ObjectLists.h"
#include "core/Progress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/settings/Settings.h"

DH_COMPONENT(OnCollisionShow) {
  t.field("three", &OnCollisionShow::three).length(3).allSet();
  t.field("rand", &OnCollisionShow::rand);
  t.method("HelthOff", &OnCollisionShow::HelthOff);
  t.method("HealthIncrease", &OnCollisionShow::HealthIncrease).bound();
}

namespace {
// Compared exactly, case included, so renaming a scene object drops its picture but not its cost.
constexpr std::array<std::string_view, 16> kNamedContacts = {
    "kitchen_shelf_1", "Apartment_5_Final", "floor",          "kitchen_shelf_2", "bed1",     "bed2",
    "room_sheld",      "lounge_shelf",      "Cube",           "MC_[Sofa_Tab]",   "MC_[Tab_Chair]",
    "Object001",       "Other_Room",        "Wall",           "Line485",         "Plane003"};
}  // namespace

bool OnCollisionShow::IsNamedContact(const std::string& name) {
  for (std::string_view n : kNamedContacts)
    if (n == name) return true;
  return false;
}

void OnCollisionShow::Update() {
  // Written every frame, so contacts and refills need not write the store themselves.
  eng::Settings::SetInt(progress::kHealthAmount, HealthAmount);
  if (HealthAmount <= 0) Debug::Log("Mission Failed");
}

void OnCollisionShow::OnTriggerEnter(eng::Collider& other) {
  ++count;
  // A full 120 lasts 12 contacts: the twelfth brings it to 0.
  HealthAmount -= kCostPerContact;
  // The upper bound is exclusive: 1 picks picture 0 and 2 picks picture 1.
  rand = eng::Random::Range(1, 3);
  Invoke("HelthOff", kHitPictureSeconds);
  Debug::Log(other.name());
  if (IsNamedContact(other.name())) lists::ShowOnly(three, rand == 1 ? 0 : 1, 3);
}

void OnCollisionShow::HelthOff() { lists::SetAllShown(three, false); }

void OnCollisionShow::HealthIncrease() { HealthAmount = kFullAmount; }
