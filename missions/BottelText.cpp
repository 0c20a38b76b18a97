/*
 * Queues two delayed calls on enabling, one showing the text object and one hiding it. Both delays
 * count from the enabling, so 3 and 5 seconds keep the text up for 2.
 */
#include "missions/BottelText.h"

#include "engine/core/Registry.h"

DH_COMPONENT(BottelText) {
  t.field("AllText", &BottelText::AllText).required();
  t.method("OnFunction", &BottelText::OnFunction);
  t.method("OffFunction", &BottelText::OffFunction);
}

void BottelText::OnEnable() {
  // The strings must match the method names registered above.
  Invoke("OnFunction", kOnAfter);
  Invoke("OffFunction", kOffAfter);
}

void BottelText::OnFunction() {
  if (eng::GameObject* t = AllText.get()) t->SetActive(true);
}

void BottelText::OffFunction() {
  if (eng::GameObject* t = AllText.get()) t->SetActive(false);
}
