#pragma once
// Shows the customer-service and more-games buttons the app's channel allows,
// and forwards their presses to the bridge.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class iniadmanager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> kefuobj;      // customer-service button
  eng::Ref<eng::GameObject> moregameobj;  // more-games button

  // Asks the host for the channel and applies the stored one 0.3 s later.
  void Start() override;
  void ShowChartboost();
  void kefu();
  void moregame();
};
