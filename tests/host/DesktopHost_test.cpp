// The desktop host: channel answer after its delay, rewarded videos by policy
// (headless) or as an advert screen (window), interstitials, exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostContract.h"
#include "engine/host/HostModule.h"

using namespace eng;

namespace {

// Drives the desktop host as the game does, by calling methods by name on the current activity,
// and checks what comes back. Probe components on named scene objects append each message they
// receive to one global list, while the host keeps its own list of the calls it accepted. Tests
// compare the two lists after letting a set amount of time pass in frames. The global list
// outlives each test, so it has to be cleared before a new host is used.
std::vector<std::string> g_heard;

// Stands in for the game's bridge object.
struct DesktopProbe : Component {
  void AdSuccessCallBack(std::string s) { g_heard.push_back("AdSuccessCallBack(" + s + ")"); }
  void SetVersion(std::string s) { g_heard.push_back("SetVersion(" + s + ")"); }
};
// The host sends its messages by method name, so the probe's methods must be registered under the
// names in the contract.
DH_COMPONENT(DesktopProbe) {
  t.method("AdSuccessCallBack", &DesktopProbe::AdSuccessCallBack);
  t.method("SetVersion", &DesktopProbe::SetVersion);
}

class DesktopHostTest : public ::testing::Test {
 protected:
  // Must run before a test uses host or activity, which are empty until then. The options are
  // passed in here, not in the constructor, because each test needs its own delays and policy.
  void Install(DesktopHostOptions o) {
    g_heard.clear();
    module = &InstallHost(engine, std::make_unique<DesktopHost>(o));
    host = static_cast<DesktopHost*>(&module->host());
    engine.world().CreateObject("AndroidObj")->AddComponent<DesktopProbe>();
    activity = HostClass(HostClass::kPlayerClass).GetStatic(HostClass::kCurrentActivity);
    // A frame of zero length lets the new object start without using up any of the delays under
    // test.
    engine.Frame(0.f);
  }
  // Runs frames of `dt` real seconds until `seconds` have passed.
  void Run(float seconds, float dt = 0.05f) {
    // The small margin absorbs rounding in the summed float, which could otherwise add a frame:
    // one second at 0.05 s is meant to be 20 frames, not 21.
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }

  Engine engine{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
  HostModule* module = nullptr;
  DesktopHost* host = nullptr;
  HostObject activity;
};

TEST_F(DesktopHostTest, ExposesOnlyTheCurrentActivity) {
  Install({});
  EXPECT_TRUE(activity);
  EXPECT_FALSE(HostClass(HostClass::kPlayerClass).GetStatic("somethingElse"));
  EXPECT_FALSE(HostClass("other.Class").GetStatic(HostClass::kCurrentActivity));
  // Calls on a handle it did not give out, or of methods the host lacks, are ignored.
  HostObject foreign(std::make_shared<int>(1));
  foreign.Call("Version");
  activity.Call("NoSuchMethod");
  // The log holds accepted calls only, so neither the foreign handle's call nor the unknown method
  // leaves an entry.
  EXPECT_TRUE(host->calls().empty());
}

// The host plays whatever contract it is given: its method names, the object
// its messages go to and their names all come from the contract.
struct TillProbe : Component {
  void Paid(std::string s) { g_heard.push_back("Paid(" + s + ")"); }
  void Branch(std::string s) { g_heard.push_back("Branch(" + s + ")"); }
};
DH_COMPONENT(TillProbe) {
  t.method("Paid", &TillProbe::Paid);
  t.method("Branch", &TillProbe::Branch);
}

TEST_F(DesktopHostTest, PlaysTheContractItIsGiven) {
  DesktopHostOptions o;
  o.adDelay = 0.5f;
  // Shorter than the advert delay, so the channel answer arrives first although it is asked for
  // second. That shows the two waits run side by side.
  o.versionDelay = 0.2f;
  o.channel = "Oppo";
  o.contract = HostContract{"Till", "Paid", "Branch",
                            {{"Pay", HostAction::RewardedVideo}, {"Which", HostAction::AskChannel},
                             {"Leave", HostAction::Quit}, {"Help", HostAction::Log}}};
  Install(o);
  // Install has also made the default receiver, but this contract sends its messages to the object
  // named here.
  engine.world().CreateObject("Till")->AddComponent<TillProbe>();
  activity.Call("Pay", {"7"});
  activity.Call("Which");
  activity.Call("Help");
  // The game's own methods are not in this contract.
  activity.Call("GameVideo1", {"1"});
  Run(1.f);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"Branch(Oppo)", "Paid(7)"}));
  // The log keeps the order of the requests, unlike the answers above, and has no entry for the
  // method outside the contract.
  EXPECT_EQ(host->calls(), (std::vector<std::string>{"Pay(7)", "Which()", "Help()"}));
  EXPECT_FALSE(engine.quitRequested());
  activity.Call("Leave");
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DesktopHostTest, AnswersTheChannelAfterItsDelay) {
  for (const char* channel : {"Vivo", "Oppo", "Other"}) {
    SCOPED_TRACE(channel);
    // A new engine and host for each channel, so no pending answer or logged call carries over
    // from the previous round. The fixture's own Install is not used here.
    Engine fresh{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
    g_heard.clear();
    DesktopHostOptions o;
    o.channel = channel;
    o.versionDelay = 0.5f;
    auto& m = InstallHost(fresh, std::make_unique<DesktopHost>(o));
    fresh.world().CreateObject("AndroidObj")->AddComponent<DesktopProbe>();
    fresh.Frame(0.f);
    HostClass(HostClass::kPlayerClass).GetStatic(HostClass::kCurrentActivity).Call("Version");
    for (int i = 0; i < 9; ++i) fresh.Frame(0.05f);  // 0.45 s
    EXPECT_TRUE(g_heard.empty());
    // The tenth frame brings the total to 0.5 s, the delay itself, and the answer must come in
    // that very frame.
    fresh.Frame(0.05f);
    EXPECT_EQ(g_heard, (std::vector<std::string>{std::string("SetVersion(") + channel + ")"}));
    EXPECT_EQ(static_cast<DesktopHost&>(m.host()).calls(), (std::vector<std::string>{"Version()"}));
  }
}

TEST_F(DesktopHostTest, DefaultsToOtherChannel) {
  Install({});
  activity.Call("Version");
  Run(1.f);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"SetVersion(Other)"}));
}

TEST_F(DesktopHostTest, HeadlessWatchReportsTheSameKindAfterTheDelay) {
  DesktopHostOptions o;
  o.ads = AdPolicy::Watch;
  o.adDelay = 2.f;
  Install(o);
  activity.Call("GameVideo1", {"1"});
  Run(1.9f);
  EXPECT_TRUE(g_heard.empty());
  // 1.9 s and 0.2 s make 2.1 s, so the report falls between the two checks. Its argument is the
  // one given in the request.
  Run(0.2f);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"AdSuccessCallBack(1)"}));
  Run(5.f);
  EXPECT_EQ(g_heard.size(), 1u);  // once per request
  EXPECT_FALSE(host->rewarded().showing());
}

TEST_F(DesktopHostTest, HeadlessSkipNeverReports) {
  DesktopHostOptions o;
  o.ads = AdPolicy::Skip;
  o.adDelay = 0.1f;
  Install(o);
  activity.Call("GameVideo1", {"1"});
  Run(3.f);
  EXPECT_TRUE(g_heard.empty());
  // The request is still accepted and logged under this policy; only the reward message is left
  // out.
  EXPECT_EQ(host->calls(), (std::vector<std::string>{"GameVideo1(1)"}));
}

TEST_F(DesktopHostTest, CountsRealTimeWhileTheGameIsPaused) {
  DesktopHostOptions o;
  o.adDelay = 1.f;
  Install(o);
  // Game time stands still from here on, so the report can arrive only if the host counts the real
  // time of each frame.
  engine.clock().timeScale = 0.f;
  activity.Call("GameVideo1", {"1"});
  Run(1.1f);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"AdSuccessCallBack(1)"}));
}

TEST_F(DesktopHostTest, WindowedRewardedPaysOnlyWhenWatchedToTheEnd) {
  DesktopHostOptions o;
  o.headless = false;
  o.adDelay = 3.f;
  Install(o);

  activity.Call("GameVideo1", {"1"});
  ASSERT_TRUE(host->rewarded().showing());
  EXPECT_EQ(host->rewarded().kind(), AdScreen::Kind::Rewarded);
  Run(1.f);
  // The tolerance is slightly more than one 0.05 s frame.
  EXPECT_NEAR(host->rewarded().remaining(), 2.f, 0.06f);
  activity.Call("GameVideo1", {"1"});  // a second request while one plays changes nothing
  // This brings the first video to 3.1 s of its 3 s. Had the second request restarted it, only 2.1
  // s would have passed and nothing would be paid; had it been queued, a screen would still be
  // showing.
  Run(2.1f);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"AdSuccessCallBack(1)"}));
  EXPECT_FALSE(host->rewarded().showing());

  g_heard.clear();
  activity.Call("GameVideo1", {"1"});
  // Stops 0.1 s short of the end, so closing here shows that a nearly finished video pays nothing,
  // even after a further wait.
  Run(2.9f);
  host->CloseRewarded();
  EXPECT_FALSE(host->rewarded().showing());
  Run(5.f);
  EXPECT_TRUE(g_heard.empty());
}

TEST_F(DesktopHostTest, InterstitialsShowAClosableScreenOnlyInTheWindow) {
  for (bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    Engine fresh{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
    DesktopHostOptions o;
    o.headless = headless;
    auto& h = static_cast<DesktopHost&>(InstallHost(fresh, std::make_unique<DesktopHost>(o)).host());
    HostObject a = HostClass(HostClass::kPlayerClass).GetStatic(HostClass::kCurrentActivity);
    for (const char* method : {"ChaPing", "BtnChaPing", "TimerAD"}) {
      a.Call(method);
      EXPECT_EQ(h.interstitial().showing(), !headless) << method;
      // Five seconds of frames, to show that no timer takes the screen away.
      for (int i = 0; i < 100; ++i) fresh.Frame(0.05f);
      EXPECT_EQ(h.interstitial().showing(), !headless) << method << " stays until closed";
      // In the headless round nothing is showing, and closing must then simply leave it so.
      h.CloseInterstitial();
      EXPECT_FALSE(h.interstitial().showing());
    }
    a.Call("ShowBanner");
    EXPECT_TRUE(h.bannerShown());
    a.Call("ChaPing");
    // Takes down the banner and the open interstitial in one call.
    a.Call("DeleteAllAD");
    EXPECT_FALSE(h.bannerShown());
    EXPECT_FALSE(h.interstitial().showing());
    // Three interstitial calls in the loop and three after it. Closing through the host directly
    // is not a call on the activity and is not logged, and headless mode logs the same as the
    // window.
    EXPECT_EQ(h.calls().size(), 6u);
  }
}

TEST_F(DesktopHostTest, ExitQuitsTheGameAndServicePagesAreOnlyLogged) {
  Install({});
  for (const char* method : {"KeFu", "MoreGame", "showPrivacy"}) activity.Call(method);
  Run(1.f);
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_TRUE(g_heard.empty());
  activity.Call("VoxToAndroidExit");
  // Checked with no frame in between: the quit request is made during the call itself.
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(host->calls(), (std::vector<std::string>{"KeFu()", "MoreGame()", "showPrivacy()", "VoxToAndroidExit()"}));
}

TEST(DesktopHostOptionsParse, AcceptsOnlyTheKnownWords) {
  EXPECT_EQ(ParseAdPolicy("watch"), AdPolicy::Watch);
  EXPECT_EQ(ParseAdPolicy("skip"), AdPolicy::Skip);
  // Matching is exact: a capital letter, a trailing space or an empty word gives no policy instead
  // of falling back to a default.
  for (const char* bad : {"", "Watch", "skip ", "yes"}) EXPECT_FALSE(ParseAdPolicy(bad)) << bad;
  for (const char* ok : {"Vivo", "Oppo", "Other"}) EXPECT_TRUE(IsKnownChannel(ok)) << ok;
  for (const char* bad : {"", "vivo", "Huawei"}) EXPECT_FALSE(IsKnownChannel(bad)) << bad;
}

}  // namespace
