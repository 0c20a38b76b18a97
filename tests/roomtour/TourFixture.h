#pragma once
// The program's own engine set-up (every module, a settings file in a fresh
// folder) for the room-tour scenes, with helpers that press where the
// interface drew, on the 1280 x 800 canvas, and read back what it drew.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UIModule.h"

// The game's content folder; while the game scene "GamePlay01" is not part of
// it yet, a copy of it (content names may not lead out of their folder, so no
// links) with a one-object stand-in for that scene.
inline std::filesystem::path TourContent() {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(DH_SOURCE_DIR) / "content";
  if (fs::exists(real / "scenes" / "GamePlay01.yaml")) return real;
  static const fs::path copy = [&] {
    const fs::path dir = fs::temp_directory_path() / ("dh_tour_content_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(real, dir, fs::copy_options::recursive);
    std::ofstream(dir / "scenes" / "GamePlay01.yaml") << "objects:\n  - name: Stand-in\n";
    std::atexit([] { std::error_code ec; fs::remove_all(fs::temp_directory_path() / ("dh_tour_content_" + std::to_string(::getpid())), ec); });
    return dir;
  }();
  return copy;
}

class TourRun {
 public:
  static constexpr float kDt = 0.02f;

  explicit TourRun(int width = 1280, int height = 800) {
    static std::atomic<int> serial{0};
    dataDir = std::filesystem::temp_directory_path() /
              ("dh_tour_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(dataDir);
    eng::app::Options o;
    o.dataDir = dataDir.string();
    o.contentDir = TourContent().string();
    eng::EngineOptions eo;
    eo.seed = 1;
    eo.contentDir = TourContent();
    engine = std::make_unique<eng::Engine>(eo);
    eng::Screen::SetSize(width, height);
    eng::app::InstallModules(*engine, o, /*windowed=*/false);
    input = engine->Get<eng::InputModule>();
    ui = engine->Get<eng::UIModule>();
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~TourRun() {
    eng::Log::StopCapture();
    engine.reset();
    eng::Screen::SetSize(1280, 800);
    std::filesystem::remove_all(dataDir);
  }

  // Stored keys first, then the scene, as a player who comes back finds them.
  void Open(const std::string& scene, const std::map<std::string, int>& keys = {}) {
    for (const auto& [k, v] : keys) eng::Settings::SetInt(k, v);
    engine->LoadSceneNow(scene);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kDt);
  }

  // Canvas units to screen pixels (origin top-left).
  float sx() const { return eng::Screen::width() / 1280.f; }
  float sy() const { return eng::Screen::height() / 800.f; }
  eng::Rect OnScreen(const eng::Rect& r) const { return {r.x * sx(), r.y * sy(), r.width * sx(), r.height * sy()}; }

  // Presses and releases the pointer at the centre of a canvas rectangle, and
  // lets the frame after the release draw what the click changed.
  void Click(const eng::Rect& canvas) {
    const eng::Rect r = OnScreen(canvas);
    const float x = r.x + r.width / 2, y = static_cast<float>(eng::Screen::height()) - (r.y + r.height / 2);
    input->MouseMove(x, y);
    input->MouseButton(0, true);
    Step();
    input->MouseMove(x, y);
    input->MouseButton(0, false);
    Step(2);
  }
  void Key(eng::KeyCode k) {
    input->KeyEvent(k, true);
    Step();
    input->KeyEvent(k, false);
    Step(2);
  }

  const std::vector<eng::DrawItem>& Drawn() const { return ui->immediateItems(); }
  // The items showing a picture of this name (a button's look included).
  std::vector<const eng::DrawItem*> Pictures(const std::string& name) const {
    std::vector<const eng::DrawItem*> out;
    for (const auto& d : Drawn())
      if (d.picture && d.pictureName == name) out.push_back(&d);
    return out;
  }
  bool DrawnAt(const std::string& picture, const eng::Rect& canvas) const {
    const eng::Rect r = OnScreen(canvas);
    for (const auto* d : Pictures(picture))
      if (std::abs(d->rect.x - r.x) < 0.01f && std::abs(d->rect.y - r.y) < 0.01f &&
          std::abs(d->rect.width - r.width) < 0.01f && std::abs(d->rect.height - r.height) < 0.01f)
        return true;
    return false;
  }
  const eng::DrawItem* Text(const std::string& text) const {
    for (const auto& d : Drawn())
      if (d.text == text) return &d;
    return nullptr;
  }

  int Int(const std::string& key) const { return eng::Settings::GetInt(key); }

  std::filesystem::path dataDir;
  std::unique_ptr<eng::Engine> engine;
  eng::InputModule* input = nullptr;
  eng::UIModule* ui = nullptr;
};
