/*
 * Sets and clears the static kontroller::sahi_phenka as "pick" objects enter and leave, so all
 * receivers share one flag.
 */
#include "roomtour/rec_script.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "roomtour/kontroller.h"

DH_COMPONENT(rec_script) {
  t.needsOnObject<eng::Collider>("a trigger collider", [](const eng::Collider& c) { return c.isTrigger; });
}

void rec_script::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag("pick")) return;
  // A receiver named "RedBox" accepts an item named "Red"; a non-matching item sets the flag to
  // false.
  kontroller::sahi_phenka = name().find(other.name()) != std::string::npos;
}

void rec_script::OnTriggerExit(eng::Collider& other) {
  if (other.CompareTag("pick")) kontroller::sahi_phenka = false;
}
