#include "missions/TextCamOn.h"

#include "core/Progress.h"
#include "engine/core/Registry.h"

DH_COMPONENT(TextCamOn) {
  t.field("textforcam", &TextCamOn::textforcam);
  t.field("animation", &TextCamOn::animation);
  t.method("OffThisText", &TextCamOn::OffThisText);
}

void TextCamOn::SetHintShown(bool shown) {
  if (eng::GameObject* t = textforcam.get()) t->SetActive(shown);
  if (eng::GameObject* a = animation.get()) a->SetActive(shown);
}

void TextCamOn::Start() { SetHintShown(false); }

void TextCamOn::OnTriggerEnter(eng::Collider&) {
  SetHintShown(true);
  Invoke("OffThisText", kShownFor);
}

void TextCamOn::OffThisText() { SetHintShown(false); }

void TextCamOn::Update() {
  // Hints belong to the tutorial only; elsewhere an entry shows them for at most a frame.
  if (progress::StoredLevel() != 0) SetHintShown(false);
}
