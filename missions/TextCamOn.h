#pragma once
// A hint of the tutorial level on a trigger volume: flying in shows a hint
// text and its animation for four seconds. Outside level 0 both stay hidden.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TextCamOn : public eng::Component {
 public:
  static constexpr float kShownFor = 4.f;

  eng::Ref<eng::GameObject> textforcam;  // the hint text
  eng::Ref<eng::GameObject> animation;   // its animation

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  void OffThisText();

 private:
  void SetHintShown(bool shown);
};
