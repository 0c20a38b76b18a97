#pragma once
// Mission health of the drone. Every trigger the drone bumps into costs 10,
// except carryable objects, the drone's own parts and the roof and floor
// volumes; a bump plays the crash sound and flashes a hit picture for a
// second. Staying in a roof or floor volume tells the altitude slider to let go.
#include <string>
#include <vector>

#include "bridge/AdCallBack.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class JustCheckCollision : public eng::Component {
 public:
  using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

  static constexpr int kFullHealth = 100;
  static constexpr int kDamagePerHit = 10;
  static constexpr float kHitPictureSeconds = 1.f;

  // Health that fails the mission once it falls below 1.
  static inline int HealthCount = 0;
  // The drone sits in a roof or floor volume; the altitude slider clears it.
  static inline bool CheckDronHight = false;

  std::string NameOfCollidingObject;  // last trigger entered
  eng::Ref<eng::Text> Health;         // shows HealthCount
  ObjectList ThreeHealthPngs;         // hit pictures: 0 and 1 are shown on a hit, 2 only ever hidden
  int HealthPng = 0;                  // random pick of the last contact
  eng::Asset<eng::AudioClip> Cruch;   // crash sound
  eng::Ref<eng::AudioSource> TriggerAudio;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

  void HealthPngOffHere();
  // Health-refill button: a rewarded video refills the health once watched.
  void FullHealthButton();

 private:
  static bool IsRoofOrFloor(const eng::Collider& c);
  void HidePictures();
};
