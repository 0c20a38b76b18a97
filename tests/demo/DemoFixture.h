#pragma once
#include "common/FreshProgram.h"
// The program's own engine set-up, headless, with a fresh progress folder and a
// private copy of the content, and the autoplay pilot added as the demo adds
// it. Until the mission scene carries the heads-up display (altitude slider,
// joystick, countdown, battery, end panels) itself, the copy gets the same
// pieces the mission's own run tests add.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Demo.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UIModule.h"
#include "autoplay/AutoPilot.h"
#include "flight/SliderUpDown.h"
#include "menu/LevelSelevtion.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/MissionFaileCoding.h"
#include "missions/OnCollisionShow.h"
#include "missions/RayCastingForDetect.h"
#include "missions/TimeDownTime.h"
#include "missions/TimeScaleMissionFale.h"
#include "missions/_RectScript.h"

namespace demo {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// Class-wide game values outlive an engine; each run starts as a fresh program.
inline void ResetClassWideState() { ResetClassWideGameState(); }

inline fs::path FreshDir(const std::string& stem) {
  std::string tmpl = (fs::temp_directory_path() / (stem + "_XXXXXX")).string();
  return mkdtemp(tmpl.data());
}

// An engine as the program builds it, on the menu scene.
class DemoEngine {
 public:
  static constexpr float kDt = 0.02f;

  // `development`: as --dev sets it.
  explicit DemoEngine(bool development = false) : data_(FreshDir("dh_demo_data")) {
    ResetClassWideState();
    eng::EngineOptions eo;
    eo.seed = 1;
    eo.development = development;
    engine = std::make_unique<eng::Engine>(eo);
    eng::Screen::SetSize(1280, 800);
    eng::app::Options o;
    o.headless = true;
    o.dataDir = data_.string();
    eng::app::InstallModules(*engine, o, /*windowed=*/false);
    input = engine->Get<eng::InputModule>();
    eng::Log::ToStderr(false);
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
  }
  ~DemoEngine() {
    engine.reset();
    eng::Log::StopCapture();
    ResetClassWideState();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }

  void Menu() { engine->LoadSceneNow("ManuBackUp"); }
  void Frame() { engine->Frame(kDt); }

  // The pilot as the demo creates it: through the demo driver the game registered.
  AutoPilot* AddPilot(int level) {
    const eng::app::DemoDriver& driver = eng::app::RegisteredDemoDriver();
    EXPECT_TRUE(driver) << "the game registered no demo driver";
    if (!driver) return nullptr;
    EXPECT_EQ(driver(*engine, eng::app::DemoRequest{level, {}}), "");
    auto* p = eng::FindObjectOfType<AutoPilot>();
    EXPECT_NE(p, nullptr);
    if (p) p->quitWhenDone = false;
    return p;
  }

  static std::vector<std::string> Lines(std::string_view containing) {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::captured())
      if (l.find(containing) != std::string::npos) out.push_back(l);
    return out;
  }

  std::unique_ptr<eng::Engine> engine;
  eng::InputModule* input = nullptr;

 private:
  fs::path data_;
};

}  // namespace demo
