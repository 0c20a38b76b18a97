#pragma once
// The program's own engine set-up (every module, a settings file in a fresh
// folder, the desktop host with a chosen advert policy and channel), with
// helpers to press the menu's buttons by pointer at their screen rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostModule.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIModule.h"
#include "menu/LevelSelevtion.h"

struct MenuSetup {
  std::string ads = "watch";
  std::string channel = "Other";
  float adDelay = 0.1f;
  bool development = false;
};

class MenuRun {
 public:
  static constexpr float kDt = 0.02f;

  explicit MenuRun(const MenuSetup& s = {}) {
    static std::atomic<int> serial{0};
    dataDir = std::filesystem::temp_directory_path() /
              ("dh_menu_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(dataDir);
    eng::app::Options o;
    o.dataDir = dataDir.string();
    o.channel = s.channel;
    o.ads = s.ads;
    o.adDelay = s.adDelay;
    o.versionDelay = 0.1f;
    eng::EngineOptions eo;
    eo.seed = 1;
    eo.development = s.development;
    engine = std::make_unique<eng::Engine>(eo);
    eng::Screen::SetSize(1280, 800);
    eng::app::InstallModules(*engine, o, /*windowed=*/false);
    input = engine->Get<eng::InputModule>();
    ui = engine->Get<eng::UIModule>();
    host = static_cast<eng::DesktopHost*>(&eng::CurrentHost()->host());
    // Class-wide values outlive a run; start each one as a fresh program would.
    LevelSelevtion::unlockNum = "0";
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~MenuRun() {
    eng::Log::StopCapture();
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(kDt);
  }
  void StepSeconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }

  eng::GameObject* Obj(const std::string& path) const { return engine->world().FindIncludingInactive(path); }
  bool Shown(const std::string& path) const {
    eng::GameObject* go = Obj(path);
    return go && go->activeInHierarchy();
  }

  // Presses and releases the mouse at the centre of the button's screen
  // rectangle, as a player would, and lets one more frame pass (what the
  // handler showed has started); false when no shown button is there.
  bool Click(const std::string& path) {
    eng::GameObject* go = Obj(path);
    if (!go || !go->activeInHierarchy()) return false;
    eng::Button* b = go->GetComponent<eng::Button>();
    if (!b) return false;
    ui->Refresh();
    const eng::Rect r = b->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const float x = r.x + r.width / 2, y = static_cast<float>(eng::Screen::height()) - (r.y + r.height / 2);
    input->MouseMove(x, y);
    input->MouseButton(0, true);
    Step();
    input->MouseMove(x, y);
    input->MouseButton(0, false);
    Step(2);
    return true;
  }

  int Int(const std::string& key) const { return eng::Settings::GetInt(key); }
  int HostCalls(const std::string& call) const {
    return static_cast<int>(std::count(host->calls().begin(), host->calls().end(), call));
  }
  static bool Logged(const std::string& line) {
    const auto& l = eng::Log::captured();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  static int LoggedCount(const std::string& line) {
    const auto& l = eng::Log::captured();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }

  std::filesystem::path dataDir;
  std::unique_ptr<eng::Engine> engine;
  eng::InputModule* input = nullptr;
  eng::UIModule* ui = nullptr;
  eng::DesktopHost* host = nullptr;
};

// Paths of the menu scene's objects.
namespace menu_paths {
inline const std::string kMain = "/Canvas/MainPanel";
inline const std::string kFaq = "/Canvas/FAQPanel";
inline const std::string kLoading = "/Canvas/LoadingPanel";
inline const std::string kLevels = "/Canvas/LevelPanel";
inline const std::string kStore = "/Canvas/StorePanel";
inline const std::string kBoard = "/Canvas/LevelPanel/UnlockBoard";
inline std::string Slot(int level) {
  return "/Canvas/LevelPanel/Page" + std::to_string(level / 6) + "/Level" + std::to_string(level);
}
inline std::string Unlocked(int level) { return Slot(level) + "/Unlocked"; }
inline std::string Locked(int level) { return Slot(level) + "/Locked"; }
inline std::string Page(int p) { return "/Canvas/LevelPanel/Page" + std::to_string(p); }
}  // namespace menu_paths
