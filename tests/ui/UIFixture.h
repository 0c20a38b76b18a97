#pragma once
// A headless engine with input and interface, a screen of a chosen size, and a
// probe component whose handlers count what reached them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRect.h"

class ClickProbe : public eng::Component {
 public:
  int clicks = 0, downs = 0, ups = 0;
  std::vector<float> values;
  std::vector<std::string> args;
  void Clicked() { ++clicks; }
  void Down() { ++downs; }
  void Up() { ++ups; }
  void Changed(float v) { values.push_back(v); }
  void Named(std::string s) { args.push_back(std::move(s)); }
};

struct UITest : ::testing::Test {
  static constexpr float kDt = 0.02f;
  static constexpr int kW = 1280, kH = 720;

  std::unique_ptr<eng::Engine> engine;
  eng::InputModule* input = nullptr;
  eng::UIModule* ui = nullptr;
  eng::GameObject* canvas = nullptr;
  ClickProbe* probe = nullptr;

  // An empty `contentDir` is the game's own content folder.
  explicit UITest(const std::filesystem::path& contentDir = {})
      : engine(MakeEngine(contentDir)), input(eng::InstallInput(*engine)), ui(eng::InstallUI(*engine)) {
    eng::Screen::SetSize(kW, kH);
    canvas = engine->world().CreateObject("Canvas");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->referenceResolution = {kW, kH};
    probe = engine->world().CreateObject("Probe")->AddComponent<ClickProbe>();
  }
  ~UITest() override { eng::Screen::SetSize(1280, 800); }

  static std::unique_ptr<eng::Engine> MakeEngine(const std::filesystem::path& contentDir) {
    eng::EngineOptions o;
    o.seed = 3;
    o.contentDir = contentDir;
    return std::make_unique<eng::Engine>(o);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kDt);
  }

  // A widget object under `parent` with a fixed-size box whose top-left
  // corner is (x, y) in screen pixels (origin top-left).
  eng::GameObject* Box(const std::string& name, eng::GameObject* parent, float x, float y, float w, float h) {
    auto* go = engine->world().CreateObject(name, &parent->transform());
    auto* r = go->AddComponent<eng::UIRect>();
    r->anchorMin = r->anchorMax = {0, 1};  // top-left of the parent
    r->pivot = {0, 1};
    r->anchoredPosition = {x, -y};
    r->sizeDelta = {w, h};
    return go;
  }
  eng::EventBinding Bind(const char* method) {
    eng::EventBinding b;
    b.target = probe->gameObject().ref();
    b.component = "ClickProbe";
    b.method = method;
    return b;
  }

  // Pointer input in top-left screen pixels, applied at the next frame.
  void MouseAt(float x, float y) { input->MouseMove(x, static_cast<float>(eng::Screen::height()) - y); }
  void MouseDown(float x, float y) { MouseAt(x, y); input->MouseButton(0, true); }
  void MouseUp(float x, float y) { MouseAt(x, y); input->MouseButton(0, false); }
  void Touch(int finger, eng::TouchPhase ph, float x, float y) {
    input->TouchEvent(finger, ph, x, static_cast<float>(eng::Screen::height()) - y);
  }

  const eng::DrawItem* Drawn(eng::DrawKind kind, int index = 0) const {
    for (const auto& d : ui->drawList())
      if (d.kind == kind && index-- == 0) return &d;
    return nullptr;
  }
};
