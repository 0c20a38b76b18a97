/*
 * Sets the image's fill to time / timeAmt at three contact-health amounts. Start makes the two
 * equal and nothing here changes them later, so the default gives 10 / 10 = 1.
 */
#include "missions/HealthBarDecreasing.h"

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "missions/OnCollisionShow.h"

DH_COMPONENT(HealthBarDecreasing) {
  t.field("timeAmt", &HealthBarDecreasing::timeAmt);
  t.field("time", &HealthBarDecreasing::time);
  t.needsOnObject<eng::Image>("an image");
}

void HealthBarDecreasing::Start() {
  fillImg = eng::Ref<eng::Image>(GetComponent<eng::Image>());
  time = timeAmt;
}

void HealthBarDecreasing::Update() {
  const int amount = OnCollisionShow::HealthAmount;
  if (amount != 100 && amount != 90 && amount != 80) return;
  // A timeAmt of zero counts as full, which avoids dividing by zero.
  if (eng::Image* img = fillImg.get()) img->fillAmount = timeAmt != 0 ? time / timeAmt : 1.f;
}
