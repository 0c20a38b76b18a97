/*
 * Copies the hold point's local position every frame while the object's parent has the expected
 * name.
 */
#include "missions/GetPositionSameAsMegnet.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

DH_COMPONENT(GetPositionSameAsMegnet) { t.field("raycat", &GetPositionSameAsMegnet::raycat).required(); }

void GetPositionSameAsMegnet::Update() {
  eng::Transform* parent = transform().parent();
  // Being held is recognised by the parent's name alone, so renaming that object in the scene
  // stops the following.
  if (!parent || parent->gameObject().name() != "RayCasting Object") return;
  if (eng::GameObject* hold = raycat.get()) transform().SetLocalPosition(hold->transform().localPosition());
}
