/*
 * Polls the slider every frame and moves the model while it rests at an end, scaling the step by
 * the frame time so that the speed does not depend on the frame rate. ChangeCraft only logs the
 * value and moves nothing.
 */
#include "menu/SliderScript.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "menu/PreviewMove.h"

DH_COMPONENT(SliderScript) {
  t.field("SliderValue", &SliderScript::SliderValue).required();
  t.method("ChangeCraft", &SliderScript::ChangeCraft).bound();
  t.needsName(SliderScript::previewName);
}

void SliderScript::Update() {
  eng::Slider* s = SliderValue.get();
  if (!s) return;
  // Only the very ends move the model; anything in between holds it.
  if (s->value == 1.f) {
    Debug::Log("Slider Value:" + preview::FloatText(s->value));
    preview::MoveUp(previewName, eng::Time::deltaTime());
  } else if (s->value == -1.f) {
    preview::MoveUp(previewName, -eng::Time::deltaTime());
  }
}

void SliderScript::ChangeCraft() {
  if (eng::Slider* s = SliderValue.get()) Debug::Log(preview::FloatText(s->value));
}
