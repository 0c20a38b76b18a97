#pragma once
// A small world for the bridge tests: an engine with a host that records
// every call, and a captured log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/AndroidTool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostModule.h"

// Gives out one activity object and writes down every call made on it.
class RecordingHost : public eng::Host {
 public:
  explicit RecordingHost(std::vector<std::string>* calls) : calls_(calls) {}
  eng::HostObject GetStaticObject(const std::string& cls, const std::string& field) override {
    if (cls == eng::HostClass::kPlayerClass && field == eng::HostClass::kCurrentActivity) return activity_;
    return {};
  }
  void Call(const eng::HostObject& target, const std::string& method, const std::vector<std::string>& args) override {
    std::string s = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
    calls_->push_back(s + ")");
  }

 private:
  std::vector<std::string>* calls_;
  eng::HostObject activity_{std::make_shared<int>(0), "activity"};
};

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest() {
    eng::Log::StartCapture();
    eng::Log::ClearCapture();
    host = &eng::InstallHost(engine, std::make_unique<RecordingHost>(&calls));
  }
  ~BridgeTest() override {
    eng::Log::StopCapture();
    if (!contentDir.empty()) std::filesystem::remove_all(contentDir);
  }

  static eng::EngineOptions Options(std::filesystem::path content = {}) {
    eng::EngineOptions o;
    o.contentDir = std::move(content);
    o.seed = 1;
    return o;
  }

  bool Logged(const std::string& line) const {
    const auto& l = eng::Log::captured();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  int LoggedStartingWith(const std::string& prefix) const {
    const auto& l = eng::Log::captured();
    return static_cast<int>(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  // A host message, as the host would send it, delivered in the next frame.
  void HostSays(const std::string& method, const std::string& arg) {
    host->Post("AndroidObj", method, arg);
    engine.Frame(0.016f);
  }

  std::filesystem::path contentDir;
  eng::Engine engine{Options()};
  eng::HostModule* host = nullptr;
  std::vector<std::string> calls;
};
