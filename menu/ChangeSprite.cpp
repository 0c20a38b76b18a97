/*
 * Moves the preview by three times the frame's time on each press, then looks its own object up by
 * name just to log whether it was found.
 */
#include "menu/ChangeSprite.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "menu/PreviewMove.h"

DH_COMPONENT(ChangeSprite) {
  t.method("OnClickGetHight", &ChangeSprite::OnClickGetHight).bound();
  t.needsName(ChangeSprite::previewName);
}

void ChangeSprite::OnClickGetHight() {
  Debug::Log("Clicking");
  preview::MoveUp(previewName, eng::Time::deltaTime() * 3);
  eng::GameObject* same = eng::Find(gameObject().name());
  Debug::Log(same ? same->name() : std::string("Null"));
}
