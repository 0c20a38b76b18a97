#pragma once
// What a contact or trigger handler is told about the other party.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world position of the contact
  Vector3 normal{0, 1, 0};  // points from the other collider towards this one
  float separation = 0;     // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter / Stay / Exit. The pointers are valid for the
// duration of the handler only; keep a Ref to hold on to anything.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
  Transform* transform = nullptr;    // the other body's transform, else the other collider's
  std::vector<ContactPoint> contacts;  // empty on exit
  Vector3 normal{0, 1, 0};             // first contact's normal (towards this object)
  // Velocity of the other object relative to this one, taken before the step
  // that produced the contact, so an impact reads its approach speed.
  Vector3 relativeVelocity{0, 0, 0};
};

}  // namespace eng
