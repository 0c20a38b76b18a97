/*
 * Turns trigger contacts into lost health. OnTriggerEnter sorts them by tag: excluded ones only
 * stop the audio and hide the pictures, while any other contact plays Cruch, lowers HealthCount
 * and shows a hit picture that a delayed HealthPngOffHere hides. HealthCount belongs to the class,
 * not to one object, so the label, the refill callback and FailReasonText work on the same number,
 * and Start sets it back to full.
 */
#include "missions/JustCheckCollision.h"

#include <string>

#include "bridge/AndroidTool.h"
#include "core/ObjectLists.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

DH_COMPONENT(JustCheckCollision) {
  t.field("NameOfCollidingObject", &JustCheckCollision::NameOfCollidingObject);
  t.field("Health", &JustCheckCollision::Health).required();
  t.field("ThreeHealthPngs", &JustCheckCollision::ThreeHealthPngs).length(3).allSet();
  t.field("HealthPng", &JustCheckCollision::HealthPng);
  t.field("Cruch", &JustCheckCollision::Cruch);
  t.method("HealthPngOffHere", &JustCheckCollision::HealthPngOffHere);
  t.method("FullHealthButton", &JustCheckCollision::FullHealthButton).bound();
  t.needsOnObject<eng::AudioSource>("an audio source");
  t.needsTag("Roof");
  t.needsTag("floor");
}

namespace {
// One refill callback serves every press; it touches only class-wide health,
// so it needs no owner and stays valid across missions.
AdCallBack& HealthRefill() {
  // Built on the first press and then kept, so later presses pass the same callback object.
  static AdCallBack refill([] { JustCheckCollision::HealthCount = JustCheckCollision::kFullHealth; });
  return refill;
}
}  // namespace

void JustCheckCollision::Start() {
  TriggerAudio = eng::Ref<eng::AudioSource>(GetComponent<eng::AudioSource>());
  HealthCount = kFullHealth;
  HidePictures();
}

void JustCheckCollision::Update() {
  if (eng::Text* label = Health.get()) label->text = std::to_string(HealthCount);
}

bool JustCheckCollision::IsRoofOrFloor(const eng::Collider& c) { return c.CompareTag("Roof") || c.CompareTag("floor"); }

void JustCheckCollision::HidePictures() { lists::SetAllShown(ThreeHealthPngs, false); }

void JustCheckCollision::OnTriggerEnter(eng::Collider& other) {
  NameOfCollidingObject = other.name();
  Debug::Log(other.name());
  Debug::Log(other.tag());
  HealthPng = eng::Random::Range(0, 3);
  // Queued before the tags are tested, so contacts that cost no health queue it too; hiding
  // pictures already hidden changes nothing.
  Invoke("HealthPngOffHere", kHitPictureSeconds);

  eng::AudioSource* audio = TriggerAudio.get();
  // Contacts with these two tags return before the damage below, as do roof and floor.
  if (other.CompareTag("PlayerDroneBaby") || other.CompareTag("ThisObj")) {
    Debug::Log("tage Of Object is : " + other.tag());
    if (audio) audio->Stop();
    HidePictures();
    return;
  }
  if (IsRoofOrFloor(other)) {
    if (audio) audio->Stop();
    HidePictures();
    return;
  }
  if (audio) audio->PlayOneShot(Cruch);
  // No lower limit is applied, so the count can drop below zero; FailReasonText takes anything
  // under 1 as lost.
  HealthCount -= kDamagePerHit;
  Debug::Log(std::to_string(HealthPng));
  const int shown = HealthPng == 0 ? 0 : 1;
  lists::ShowOnly(ThreeHealthPngs, shown, 3);
}

// Runs while a contact lasts; it only raises the flag for roof or floor and does not lower it when
// the contact ends.
void JustCheckCollision::OnTriggerStay(eng::Collider& other) {
  if (!IsRoofOrFloor(other)) return;
  CheckDronHight = true;
  Debug::Log("CheckDronHight: True");
}

void JustCheckCollision::HealthPngOffHere() { HidePictures(); }

void JustCheckCollision::FullHealthButton() {
  // The press itself changes no health: that happens when the callback runs, and without a bridge
  // nothing happens.
  if (AndroidTool* bridge = AndroidTool::single()) bridge->CallAdEvent(AndroidToolEnum::VideoClick, HealthRefill());
}
