#pragma once
// The drone's magnet, two levels below the drone: whatever tagged "pick" its
// collider touches is handed to the drone to pick up.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class magnet : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& c) override;

 private:
  void Touch(eng::GameObject& other);
};
