#pragma once
// Watches the mission every frame and shows the end panel it calls for: the
// fail panel when time, health or battery run out before a delivery, the win
// panel after one, the fail panel again when a dropped object landed where it
// should not. One interstitial advert per mission, whichever comes first. The
// game keeps running: the time scale is left alone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TimeScaleMissionFale : public eng::Component {
 public:
  using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

  // 0 the fail panel, 1 the win panel; 2 and 5 to 8 belong to the play
  // interface and go when the mission ends; 3 and 4 are left alone.
  ObjectList TwoObject;
  bool isShown = false;  // the end-of-mission advert was asked for

  void Start() override;
  void Update() override;

  // Refills the mission health at once, without an advert.
  void HealthFullForButton();

 private:
  void AdvertOnce(const char* line);
  void HidePlayInterface(bool includingFive);
};
