#pragma once
#include "common/FreshProgram.h"
// An engine set up the way the program sets itself up (every module, a
// desktop host answering adverts by policy, a data folder of its own), a
// private copy of the content folder whose scene list holds the menu and the
// mission scene, the class-wide mission state back at its program-start
// values, and the development log captured.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostModule.h"
#include "engine/input/InputModule.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UIModule.h"
#include "flight/SliderUpDown.h"
#include "missions/BettryScripts.h"
#include "missions/JustCheckCollision.h"
#include "missions/MissionFaileCoding.h"
#include "missions/OnCollisionShow.h"
#include "missions/RayCastingForDetect.h"
#include "missions/TimeDownTime.h"
#include "missions/_RectScript.h"

inline void ResetMissionState() { ResetClassWideGameState(); }

class RulesFixture : public ::testing::Test {
 protected:
  RulesFixture() {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "dh_rules_XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
    content_ = root_ / "content";
    fs::copy(fs::path(DH_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
    // Menu first, mission second: the replay buttons reload by index.
    Write(content_ / "scenes.yaml", "- ManuBackUp\n- GamePlayUpDateWorking\n");
    Write(content_ / "scenes" / "ManuBackUp.yaml", "objects:\n  - name: MenuMarker\n");
    eng::Log::ToStderr(false);
    eng::Log::StartCapture();
    Restart("watch");
  }
  ~RulesFixture() override {
    engine.reset();
    eng::Log::StopCapture();
    ResetMissionState();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A fresh engine whose host watches ("watch") or skips ("skip") every rewarded video.
  void Restart(const std::string& ads) {
    engine.reset();
    ResetMissionState();
    eng::EngineOptions eo;
    eo.contentDir = content_;
    eo.seed = 1;
    engine = std::make_unique<eng::Engine>(eo);
    eng::app::Options o;
    o.headless = true;
    o.dataDir = (root_ / ("data_" + ads)).string();
    o.ads = ads;
    o.adDelay = 0.1f;
    eng::app::InstallModules(*engine, o, false);
    eng::Settings::DeleteAll();
    eng::Log::ClearCapture();
  }

  // Makes `yaml` the mission scene and loads it.
  void LoadMission(const std::string& yaml) {
    Write(content_ / "scenes" / "GamePlayUpDateWorking.yaml", yaml);
    engine->LoadSceneNow("GamePlayUpDateWorking");
  }

  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  eng::World& world() { return engine->world(); }
  eng::GameObject* Obj(const std::string& path) { return world().FindIncludingInactive(path); }
  bool Shown(const std::string& path) {
    eng::GameObject* go = Obj(path);
    EXPECT_NE(go, nullptr) << path;
    return go && go->activeInHierarchy();
  }
  template <class T>
  T* Comp(const std::string& path) {
    eng::GameObject* go = Obj(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  void Frame(float dt = kDt) { engine->Frame(dt); }
  // Frames of kDt until `seconds` of real time have passed.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) engine->Frame(kDt);
  }

  eng::DesktopHost& host() { return static_cast<eng::DesktopHost&>(engine->Get<eng::HostModule>()->host()); }
  eng::InputModule& input() { return *engine->Get<eng::InputModule>(); }
  eng::UIModule& ui() { return *engine->Get<eng::UIModule>(); }
  // Calls the host received by this method name.
  int HostCalls(const std::string& method) {
    const auto& c = host().calls();
    return static_cast<int>(std::count_if(c.begin(), c.end(), [&](const std::string& s) { return s.rfind(method + "(", 0) == 0; }));
  }
  int Count(const std::string& line) const {
    const auto& c = eng::Log::captured();
    return static_cast<int>(std::count(c.begin(), c.end(), line));
  }
  bool Logged(const std::string& line) const { return Count(line) > 0; }

  static constexpr float kDt = 0.02f;
  std::unique_ptr<eng::Engine> engine;

 private:
  std::filesystem::path root_, content_;
};
