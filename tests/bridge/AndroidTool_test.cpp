// The bridge object: its host calls, the one instance, rewarded-video callbacks
// and the host's two messages.
#include <functional>

#include "BridgeFixture.h"
#include "engine/core/Registry.h"
#include "engine/settings/Settings.h"

using namespace eng;

namespace {

// Exercises the bridge from both sides: calls made on it must come out as text in the recording
// host's list, and messages sent by HostSays must run a callback or store a channel. Callbacks sit
// in a map with one entry per kind, 0 for None and 1 for VideoClick. CallAdEvent fills an entry
// and asks the host for a video, AdSuccessCallBack with the kind's number as text runs it, and
// RemoveEvent empties it. A posted message is delivered by the next Frame, so checks on its effect
// come after one.
TEST_F(BridgeTest, EveryHostCallWritesItsLineAndCallsItsMethod) {
  struct Case {
    std::function<void(AndroidTool&)> op;
    std::string logLine;
    std::string hostCall;
  };
  const std::vector<Case> cases = {
      {[](AndroidTool& t) { t.Ad1Func(AndroidToolEnum::VideoClick); }, "视频广告VideoClick", "GameVideo1(1)"},
      {[](AndroidTool& t) { t.Ad1Func(AndroidToolEnum::None); }, "视频广告None", "GameVideo1(0)"},
      {[](AndroidTool& t) { t.Ad2Func(); }, "插屏广告", "ChaPing()"},
      {[](AndroidTool& t) { t.Ad3Func(); }, "按钮插屏广告", "BtnChaPing()"},
      {[](AndroidTool& t) { t.AdBanner(); }, "Banner广告", "ShowBanner()"},
      {[](AndroidTool& t) { t.ShowYs(); }, "显示隐私协议", "showPrivacy()"},
      {[](AndroidTool& t) { t.KeFu(); }, "联系客服", "KeFu()"},
      {[](AndroidTool& t) { t.MoreGame(); }, "更多精彩", "MoreGame()"},
      {[](AndroidTool& t) { t.ExitCallBack(); }, "退出广告", "VoxToAndroidExit()"},
      {[](AndroidTool& t) { t.TimerAD(); }, "计时广告", "TimerAD()"},
      {[](AndroidTool& t) { t.DeleteAllAD(); }, "删除广告", "DeleteAllAD()"},
      {[](AndroidTool& t) { t.IniVersion(); }, "选择版本", "Version()"},
      {[](AndroidTool& t) { t.CallAdEvent(AndroidToolEnum::VideoClick, [] {}); }, "视频广告VideoClick",
       "GameVideo1(1)"},
  };
  AndroidTool* tool = AndroidTool::single();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostCall);
    // Log and calls are compared as whole lists, so both must start empty: a second line or an
    // extra host call in a case then fails it.
    calls.clear();
    Log::ClearCapture();
    c.op(*tool);
    EXPECT_EQ(Log::captured(), std::vector<std::string>{c.logLine});
    EXPECT_EQ(calls, std::vector<std::string>{c.hostCall});
  }
  EXPECT_FALSE(engine.quitRequested());  // leaving is the host's business
}

TEST_F(BridgeTest, FirstUseMakesOneBridgeThatSurvivesLoads) {
  // Setting up the engine and host does not create the bridge; the first single() does.
  EXPECT_EQ(engine.world().Find("AndroidObj"), nullptr);
  AndroidTool* tool = AndroidTool::single();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->gameObject().name(), "AndroidObj");
  EXPECT_TRUE(tool->gameObject().dontDestroyOnLoad());
  EXPECT_EQ(engine.world().Find("AndroidObj"), &tool->gameObject());
  EXPECT_EQ(AndroidTool::single(), tool);
  EXPECT_EQ(AndroidTool::_single.get(), tool);
  // Ready at once: an empty entry per kind and the host's activity in hand.
  ASSERT_EQ(tool->actions.size(), 2u);
  EXPECT_FALSE(tool->actions.at(0));
  EXPECT_FALSE(tool->actions.at(1));
  EXPECT_EQ(tool->jc.name(), HostClass::kPlayerClass);
  EXPECT_TRUE(tool->jo);
  // The argument true counts inactive objects too, so a hidden duplicate would also fail.
  EXPECT_EQ(engine.world().FindObjectsOfType<AndroidTool>(true).size(), 1u);
}

TEST_F(BridgeTest, TheSameBridgeAcrossASceneLoad) {
  // The process id keeps test processes running side by side in separate folders. contentDir is
  // the fixture's field, so its destructor removes the folder even when an ASSERT ends the test
  // early.
  contentDir = std::filesystem::temp_directory_path() / ("dh_bridge_" + std::to_string(::getpid()));
  std::filesystem::create_directories(contentDir / "scenes");
  std::ofstream(contentDir / "scenes" / "First.yaml") << "objects:\n  - name: FirstThing\n";
  std::ofstream(contentDir / "scenes" / "Second.yaml") << "objects:\n  - name: SecondThing\n";
  // The fixture's engine has no content folder, so loading scenes by name takes a second engine
  // with its own host and call list.
  Engine game{Options(contentDir)};
  std::vector<std::string> gameCalls;
  InstallHost(game, std::make_unique<RecordingHost>(&gameCalls));

  game.LoadSceneNow("First");
  AndroidTool* first = AndroidTool::single();
  int runs = 0;
  first->CallAdEvent(AndroidToolEnum::VideoClick, [&] { ++runs; });
  game.LoadScene("Second");
  game.Frame(0.016f);
  ASSERT_EQ(game.sceneName(), "Second");
  // The first scene's object is gone, which shows that the load really cleared the world and the
  // bridge outlived it.
  EXPECT_EQ(game.world().Find("FirstThing"), nullptr);
  EXPECT_NE(game.world().Find("SecondThing"), nullptr);
  EXPECT_EQ(AndroidTool::single(), first);
  EXPECT_EQ(game.world().FindObjectsOfType<AndroidTool>(true).size(), 1u);

  // The host's answer still finds it, and the callback registered before the load.
  game.Get<HostModule>()->Post("AndroidObj", "AdSuccessCallBack", "1");
  game.Frame(0.016f);
  EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, ADestroyedBridgeIsReplacedAndASecondOneRemovesItself) {
  AndroidTool* first = AndroidTool::single();
  // The object is freed at once, so first must not be used from here on, and single() has to
  // notice the loss instead of returning the old pointer.
  engine.world().DestroyImmediate(&first->gameObject());
  AndroidTool* second = AndroidTool::single();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->actions.size(), 2u);
  EXPECT_EQ(engine.world().FindObjectsOfType<AndroidTool>(true).size(), 1u);

  // One added by hand elsewhere would split callbacks between two maps.
  GameObject* stray = engine.world().CreateObject("Stray");
  stray->AddComponent<AndroidTool>();
  // The extra component removes itself during this frame. Its object is still queried below, so
  // only the component may go.
  engine.Frame(0.016f);
  EXPECT_EQ(stray->GetComponent<AndroidTool>(), nullptr);
  EXPECT_EQ(engine.world().FindObjectsOfType<AndroidTool>(true).size(), 1u);
  EXPECT_EQ(AndroidTool::single(), second);
}

TEST_F(BridgeTest, TheLatestRegistrationRunsAndKeepsRunning) {
  AndroidTool* tool = AndroidTool::single();
  std::vector<std::string> ran;
  tool->CallAdEvent(AndroidToolEnum::VideoClick, [&] { ran.push_back("battery"); });
  tool->CallAdEvent(AndroidToolEnum::VideoClick, [&] { ran.push_back("unlock"); });
  // Every registration asks for a video, also one that merely replaces a callback.
  EXPECT_EQ(calls, (std::vector<std::string>{"GameVideo1(1)", "GameVideo1(1)"}));

  host->Post("AndroidObj", "AdSuccessCallBack", "1");
  EXPECT_TRUE(ran.empty());  // only between frames
  engine.Frame(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"unlock"}));

  // No new registration comes before this second success: running a callback does not empty its
  // entry.
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(ran, (std::vector<std::string>{"unlock", "unlock"}));
  EXPECT_EQ(LoggedStartingWith("此委托没有数据"), 0);
}

TEST_F(BridgeTest, BadSuccessMessagesAreReportedAndChangeNothing) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The whole text must be a plain decimal number of a known kind. " 1", "1 " and "1.0" would pass
  // a lenient parse as 1 and run the callback. "0" does parse, but to an empty entry, so its line
  // carries the name None instead of the raw text.
  const Case cases[] = {
      {"0", "此委托没有数据None"},        // a kind nobody registers
      {"2", "此委托没有数据2"},           // no kind at all
      {"-1", "此委托没有数据-1"},
      {"99999999999", "此委托没有数据99999999999"},  // out of int range
      {"abc", "此委托没有数据abc"},
      {"", "此委托没有数据"},
      {" 1", "此委托没有数据 1"},
      {"1 ", "此委托没有数据1 "},
      {"1.0", "此委托没有数据1.0"},
      {"0x1", "此委托没有数据0x1"},
      {"1\n2", "此委托没有数据1\\x0a2"},
  };
  AndroidTool* tool = AndroidTool::single();
  int runs = 0;
  AdCallBack cb = [&] { ++runs; };
  tool->CallAdEvent(AndroidToolEnum::VideoClick, cb);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log::ClearCapture();
    HostSays("AdSuccessCallBack", c.text);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Logged(c.error));
    EXPECT_EQ(LoggedStartingWith("此委托没有数据"), 1);
    // A rejected number such as 2 must not leave a new entry behind, as an inserting lookup would.
    ASSERT_EQ(tool->actions.size(), 2u);
    EXPECT_FALSE(tool->actions.at(0));
    EXPECT_TRUE(tool->actions.at(1) == cb);
  }
  EXPECT_TRUE(engine.errors().empty());
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(runs, 1);
}

TEST_F(BridgeTest, NothingRegisteredYetIsReportedByKindName) {
  // Called only to create AndroidObj, the object the message is addressed to.
  AndroidTool::single();
  HostSays("AdSuccessCallBack", "1");
  EXPECT_TRUE(Logged("此委托没有数据VideoClick"));
}

TEST_F(BridgeTest, RemoveEventEmptiesOnlyTheCallbackRegistered) {
  AndroidTool* tool = AndroidTool::single();
  int runs = 0;
  AdCallBack mine = [&] { ++runs; };
  // Adds 100 where the other adds 1, so the total tells which callback ran.
  AdCallBack other = [&] { runs += 100; };
  tool->CallAdEvent(AndroidToolEnum::VideoClick, mine);
  tool->RemoveEvent(AndroidToolEnum::VideoClick, other);
  tool->RemoveEvent(AndroidToolEnum::None, mine);
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(runs, 1);
  tool->RemoveEvent(AndroidToolEnum::VideoClick, mine);  // a copy is the same callback
  // The entry is emptied but stays in the map, so lookups by kind keep working.
  EXPECT_FALSE(tool->actions.at(1));
  EXPECT_EQ(tool->actions.size(), 2u);
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Logged("此委托没有数据VideoClick"));
}

TEST_F(BridgeTest, ACallbackOfADestroyedOwnerDoesNotRun) {
  auto* probe = engine.world().CreateObject("Probe");
  Component* c = probe->AddComponent<Component>();
  int runs = 0;
  // Tied to the component c: once c is destroyed, the entry counts as empty and the success is
  // reported as such.
  AndroidTool::single()->CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack(c, [&] { ++runs; }));
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(runs, 1);
  engine.world().DestroyImmediate(probe);
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(Logged("此委托没有数据VideoClick"));
}

TEST_F(BridgeTest, ACallbackMayAskForTheNextVideo) {
  AndroidTool* tool = AndroidTool::single();
  std::vector<int> ran;
  std::function<void(int)> ask = [&](int n) {
    // n is copied because the parameter is gone by the time the callback runs; ask is taken by
    // reference so that the callback can register its successor.
    tool->CallAdEvent(AndroidToolEnum::VideoClick, [&, n] {
      ran.push_back(n);
      ask(n + 1);  // replaces the running callback
    });
  };
  ask(1);
  HostSays("AdSuccessCallBack", "1");
  HostSays("AdSuccessCallBack", "1");
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // One request from ask(1) and one from each success. The third callback is registered but has
  // not run.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(BridgeTest, TheChannelIsStoredAndTheLastReportWins) {
  AndroidTool* tool = AndroidTool::single();
  HostSays("SetVersion", "Vivo");
  EXPECT_EQ(tool->GetVersion(), "Vivo");
  // The channel is also written to the settings, the value the channel buttons go by. The fallback
  // "unset" would show a missing key.
  EXPECT_EQ(Settings::GetString("VersionNum", "unset"), "Vivo");
  HostSays("SetVersion", "Oppo");
  EXPECT_EQ(tool->GetVersion(), "Oppo");
}

}  // namespace
