#pragma once
// The program's own engine set-up, headless, on the shipped content, for the
// air-combat scenes: pointer, key and touch input as the window sends it,
// and what the interface drew read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UIModule.h"
#include "common/TempDir.h"

class AirRun {
 public:
  static constexpr float kDt = 0.02f;

  AirRun() {
    eng::EngineOptions eo;
    eo.seed = 3;
    engine = std::make_unique<eng::Engine>(eo);
    eng::Screen::SetSize(1280, 800);
    eng::app::Options o;
    o.headless = true;
    o.dataDir = data.path.string();
    eng::app::InstallModules(*engine, o, /*windowed=*/false);
    input = engine->Get<eng::InputModule>();
    ui = engine->Get<eng::UIModule>();
    eng::Log::ToStderr(false);
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~AirRun() {
    eng::Log::StopCapture();
    engine.reset();
  }

  void Open(const std::string& scene) {
    engine->LoadSceneNow(scene);
    Step();
  }
  void OpenText(const std::string& yaml) {
    eng::LoadSceneText(engine->world(), engine->content(), yaml, "fixture.yaml");
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kDt);
  }
  // Until `done` holds or `seconds` of frames have run; true when it held.
  template <class F>
  bool StepUntil(float seconds, F done) {
    for (int i = 0, n = static_cast<int>(seconds / kDt); i < n; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void Key(eng::KeyCode k) {
    input->KeyEvent(k, true);
    Step();
    input->KeyEvent(k, false);
    Step(2);
  }
  // A press and release at the centre of a button the interface drew last frame.
  bool ClickButton(const std::string& caption) {
    const eng::DrawItem* b = Drawn(caption);
    if (!b) return false;
    const float x = b->rect.x + b->rect.width / 2, y = eng::Screen::height() - (b->rect.y + b->rect.height / 2);
    input->MouseMove(x, y);
    input->MouseButton(0, true);
    Step();
    input->MouseMove(x, y);
    input->MouseButton(0, false);
    Step(2);
    return true;
  }
  const eng::DrawItem* Drawn(const std::string& text) const {
    for (const auto& d : ui->immediateItems())
      if (d.text == text) return &d;
    return nullptr;
  }

  TempDir data{"dh_air"};
  std::unique_ptr<eng::Engine> engine;
  eng::InputModule* input = nullptr;
  eng::UIModule* ui = nullptr;
};
