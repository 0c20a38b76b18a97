/*
 * Counts frames over a stretch of real time and writes the average rate to a label. Start opens
 * the first stretch; Update counts every frame and, once the interval has passed, writes the text
 * and opens the next stretch. The label is built on demand and found again through gui, which
 * OnDisable clears.
 */
#include "roomtour/ShowFps.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

DH_COMPONENT(ShowFps) {
  t.field("updateInterval", &ShowFps::updateInterval);
  t.field("lastInterval", &ShowFps::lastInterval);
  t.field("frames", &ShowFps::frames);
}

std::string ShowFps::Format(float fps) {
  // The floor keeps the division finite when fps is 0; 50 fps gives "20.0ms 50.00FPS".
  const float ms = 1000.f / std::max(fps, 0.00001f);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1fms %.2fFPS", ms, fps);
  return buf;
}

void ShowFps::Start() {
  lastInterval = eng::Time::realtimeSinceStartup();
  frames = 0;
}

void ShowFps::Update() {
  ++frames;
  const double now = eng::Time::realtimeSinceStartup();
  if (now <= lastInterval + updateInterval) return;
  if (!gui) {
    // A screen label of its own, 5 pixels in from the left and 55 up from the bottom.
    eng::GameObject* go = eng::CreateObject("FPS Display");
    go->transform().SetPosition({0, 0, 0});
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->uiScaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    canvas->sortingOrder = 1000;
    eng::GameObject* label = eng::CreateObject("Text", &go->transform());
    auto* r = label->AddComponent<eng::UIRect>();
    r->anchorMin = r->anchorMax = r->pivot = eng::Vector2{0, 0};
    r->anchoredPosition = eng::Vector2{5, 55};
    r->sizeDelta = eng::Vector2{320, 24};
    auto* text = label->AddComponent<eng::Text>();
    text->fontSize = 18;
    text->color = eng::Color(1, 1, 1, 0.9f);
    text->alignment = eng::TextAnchor::LowerLeft;
    text->wordWrap = false;
    text->raycastTarget = false;
    gui = go->ref();
  }
  // Divides by the time that really passed, not by updateInterval, since the stretch ends on the
  // first frame beyond it: 60 frames in 1.2 s read as 50.
  const float fps = static_cast<float>(frames / (now - lastInterval));
  // gui refers to the canvas object, and the text sits on its first child. If either is gone the
  // text is skipped, but the count still restarts.
  if (eng::GameObject* go = gui.get())
    if (auto* text = go->transform().childCount() ? go->transform().GetChild(0)->gameObject().GetComponent<eng::Text>() : nullptr)
      text->text = Format(fps);
  frames = 0;
  lastInterval = now;
}

void ShowFps::OnDisable() {
  if (eng::GameObject* go = gui.get()) eng::Engine::current().world().DestroyImmediate(go);
  // An empty reference makes Update build a new label if the component runs again.
  gui = {};
}
