// The desktop host's advert screens in a window: drawn over the game with a
// countdown, and closed with their close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostModule.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UIModule.h"

using namespace eng;

namespace {

int g_rewards = 0;

struct WindowRewardProbe : Component {
  void AdSuccessCallBack(std::string) { ++g_rewards; }
};
DH_COMPONENT(WindowRewardProbe) { t.method("AdSuccessCallBack", &WindowRewardProbe::AdSuccessCallBack); }

class DesktopHostWindow : public ::testing::Test {
 protected:
  static constexpr int kW = 1280, kH = 720;
  DesktopHostWindow() {
    g_rewards = 0;
    Screen::SetSize(kW, kH);
    input = InstallInput(engine);
    DesktopHostOptions o;
    o.headless = false;
    o.adDelay = 5.f;
    // Installed before the interface so its screens are drawn inside the
    // interface frame, after every component's OnGUI.
    host = static_cast<DesktopHost*>(&InstallHost(engine, std::make_unique<DesktopHost>(o)).host());
    ui = InstallUI(engine);
    engine.world().CreateObject("AndroidObj")->AddComponent<WindowRewardProbe>();
    activity = HostClass(HostClass::kPlayerClass).GetStatic(HostClass::kCurrentActivity);
    engine.Frame(0.02f);
  }
  ~DesktopHostWindow() override { Screen::SetSize(1280, 800); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
  // A click in top-left screen pixels.
  void Click(float x, float y) {
    input->MouseMove(x, kH - y);
    input->MouseButton(0, true);
    Step();
    input->MouseButton(0, false);
    Step();
  }
  bool DrawnText(const std::string& part) const {
    const auto& items = ui->drawList();
    return std::any_of(items.begin(), items.end(),
                       [&](const DrawItem& d) { return d.text.find(part) != std::string::npos; });
  }
  // Centre of the close button, top right: 0.22 x 0.09 of the shorter side, 0.04 of it from the corner.
  static float CloseX() { return kW - kH * 0.15f; }
  static float CloseY() { return kH * 0.085f; }

  Engine engine{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
  InputModule* input = nullptr;
  DesktopHost* host = nullptr;
  UIModule* ui = nullptr;
  HostObject activity;
};

TEST_F(DesktopHostWindow, RewardedScreenCountsDownAndPaysAtTheEnd) {
  activity.Call("GameVideo1", {"1"});
  Step();
  EXPECT_TRUE(DrawnText("Reward in 5 seconds"));
  Step(100);  // 2 s
  EXPECT_TRUE(DrawnText("Reward in 3 seconds"));
  Step(160);
  EXPECT_EQ(g_rewards, 1);
  EXPECT_FALSE(host->rewarded().showing());
  Step();
  EXPECT_FALSE(DrawnText("Reward in"));
}

TEST_F(DesktopHostWindow, TheCloseButtonEndsARewardedVideoWithoutPay) {
  activity.Call("GameVideo1", {"1"});
  Step(50);
  Click(CloseX(), CloseY());
  EXPECT_FALSE(host->rewarded().showing());
  Step(400);
  EXPECT_EQ(g_rewards, 0);
}

TEST_F(DesktopHostWindow, AnInterstitialStaysUntilClosed) {
  activity.Call("ChaPing");
  Step();
  EXPECT_TRUE(DrawnText("Advertisement"));
  EXPECT_TRUE(DrawnText("5 seconds left"));
  Step(300);
  EXPECT_TRUE(host->interstitial().showing());
  EXPECT_TRUE(DrawnText("close it to play on"));
  Click(10, 300);  // anywhere but the button
  EXPECT_TRUE(host->interstitial().showing());
  Click(CloseX(), CloseY());
  EXPECT_FALSE(host->interstitial().showing());
}

}  // namespace
