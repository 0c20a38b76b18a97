/*
 * Ties a button's picture to the movement of a preview object. changeSprite looks at the sprite on
 * show, swaps it and sets count; Update reads count every frame and moves the preview to match.
 * Start puts the shared count back to 1, which means no movement.
 */
#include "menu/AirCraftController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "menu/PreviewMove.h"

DH_COMPONENT(AirCraftController) {
  t.field("Normal", &AirCraftController::Normal).atLeast(2).allSet();
  t.method("changeSprite", &AirCraftController::changeSprite).bound();
  t.needsName(AirCraftController::buttonName);
  t.needsName(AirCraftController::previewName);
}

void AirCraftController::Start() { count = 1; }

void AirCraftController::Update() {
  switch (count) {
    case 1:
      Debug::Log("This is Normal");
      break;
    case 2:
      preview::MoveUp(previewName, -eng::Time::deltaTime());
      break;
    case 3:
      preview::MoveUp(previewName, eng::Time::deltaTime());
      break;
    default:
      break;
  }
}

void AirCraftController::changeSprite() {
  Debug::Log(std::to_string(count));
  eng::GameObject* button = eng::Find(buttonName);
  eng::Image* image = button ? button->GetComponent<eng::Image>() : nullptr;
  if (!image) return;
  const std::string shown = image->spriteName();
  // A list too short for the picture asked for leaves the toggle as it is.
  auto show = [&](std::size_t i) {
    if (i >= Normal.size()) return false;
    image->sprite = Normal[i];
    return true;
  };
  // The sprite's name, not count, decides the branch. From count 1, "button Normal" gives way to
  // Normal[1] and count becomes 2; the other two names bring back Normal[0] and count 1. An
  // unknown name changes nothing.
  if (shown == "button Normal") {
    Debug::Log("This is First Button");
    if (show(1)) ++count;
  } else if (shown == "button_drop") {
    Debug::Log("This is 2ND Button");
    if (show(0)) count = 1;
  } else if (shown == "flatLight22") {
    Debug::Log("This is 3rd Button");
    if (show(0)) count = 1;
  }
}
