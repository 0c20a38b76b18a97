#pragma once
// A frame-rate readout in the bottom-left corner, counted in real time so that
// a paused game still shows how fast it draws. Its label is made on the first
// update and removed when the component is disabled.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ShowFps : public eng::Component {
 public:
  float updateInterval = 1;   // seconds between updates of the text
  double lastInterval = 0;    // real time of the last update
  int frames = 0;             // frames since then
  eng::Ref<eng::GameObject> gui;  // the label's object, "FPS Display"

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // "16.7ms 59.88FPS"
  static std::string Format(float fps);
};
