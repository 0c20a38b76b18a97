/*
 * Passes contact with a "pick" object to the grandparent object as the message "pakro"; trigger
 * and collision callbacks both end in Touch, so either kind of contact works.
 */
#include "roomtour/magnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

DH_COMPONENT(magnet) {
  t.needsOnObject<eng::Collider>("a collider");
  t.needsOwn("a drone two levels up", [](const eng::GameObject& go) {
    const eng::Transform* p = go.transform().parent();
    return p && p->parent();
  });
}

void magnet::OnTriggerEnter(eng::Collider& other) { Touch(other.gameObject()); }

void magnet::OnCollisionEnter(const eng::Collision& c) {
  if (c.gameObject) Touch(*c.gameObject);
}

void magnet::Touch(eng::GameObject& other) {
  if (!other.CompareTag("pick")) return;
  Debug::Log("sadasdas");
  // The parent is tested before climbing again, so a shallower hierarchy sends nothing.
  eng::Transform* parent = transform().parent();
  eng::Transform* drone = parent ? parent->parent() : nullptr;
  if (drone) drone->gameObject().SendMessage("pakro", &other);
}
