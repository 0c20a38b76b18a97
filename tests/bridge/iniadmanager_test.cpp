// The channel buttons: hidden at start, shown 0.3 s later as the stored
// channel allows; their presses go to the host.
#include "BridgeFixture.h"
#include "bridge/iniadmanager.h"
#include "engine/core/SceneLoader.h"
#include "engine/host/DesktopHost.h"
#include "engine/settings/Settings.h"

using namespace eng;

namespace {

// Loads a scene with a manager and two hidden buttons, then runs 50 ms frames and checks which
// buttons show once the 0.3 s wait is over. The manager asks the host for the channel in its first
// frame, but goes by the value stored when the wait ends. The tests therefore set VersionNum
// before loading the scene.
const char* kScene = R"(objects:
  - name: Canvas
    children:
      - name: KeFuButton
        active: false
      - name: MoreGameButton
        active: false
  - name: AdManager
    components:
      - type: iniadmanager
        kefuobj: /Canvas/KeFuButton
        moregameobj: /Canvas/MoreGameButton
)";

struct Buttons {
  GameObject* kefu;
  GameObject* moregame;
};

// The buttons start inactive, so the plain Find would miss them.
Buttons LoadButtons(Engine& e) {
  LoadSceneText(e.world(), e.content(), kScene, "ads.yaml");
  return {e.world().FindIncludingInactive("/Canvas/KeFuButton"), e.world().FindIncludingInactive("/Canvas/MoreGameButton")};
}

// Frames of 50 ms until `seconds` have passed.
void RunFor(Engine& e, float seconds) {
  // The small margin absorbs rounding in the summed t: 0.2 s gives four frames, where a sum just
  // under 0.2 would add a fifth.
  for (float t = 0; t < seconds - 1e-4f; t += 0.05f) e.Frame(0.05f);
}

TEST_F(BridgeTest, ButtonsFollowTheStoredChannelAfterAShortWait) {
  struct Case {
    const char* channel;
    bool kefu, moregame;
  };
  // The match is exact: "oppo" shows nothing although "Oppo" shows both.
  const Case cases[] = {{"Oppo", true, true}, {"Vivo", true, false}, {"Other", false, false},
                        {"", false, false},   {"oppo", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    Engine e{Options()};
    std::vector<std::string> hostCalls;
    InstallHost(e, std::make_unique<RecordingHost>(&hostCalls));
    Settings::SetString("VersionNum", c.channel);
    Log::ClearCapture();
    Buttons b = LoadButtons(e);
    ASSERT_TRUE(b.kefu && b.moregame);

    e.Frame(0.05f);  // starts: asks the host
    EXPECT_EQ(hostCalls, std::vector<std::string>{"Version()"});
    // Now at 0.25 s, still inside the wait; the next 0.15 s brings it to 0.4 s, past the end.
    RunFor(e, 0.2f);
    EXPECT_FALSE(b.kefu->activeSelf());
    EXPECT_FALSE(b.moregame->activeSelf());
    RunFor(e, 0.15f);
    EXPECT_EQ(b.kefu->activeSelf(), c.kefu);
    EXPECT_EQ(b.moregame->activeSelf(), c.moregame);
    EXPECT_TRUE(Logged("zzz更新版本配置"));
    RunFor(e, 2.f);  // applied once, nothing hides them again
    EXPECT_EQ(b.kefu->activeSelf(), c.kefu);
  }
}

TEST_F(BridgeTest, ButtonPressesReachTheHost) {
  LoadButtons(engine);
  engine.Frame(0.05f);
  auto* mgr = engine.world().Find("AdManager")->GetComponent<iniadmanager>();
  // Drops the Version() call made at start, so only the presses are compared.
  calls.clear();
  mgr->kefu();
  mgr->moregame();
  EXPECT_EQ(calls, (std::vector<std::string>{"KeFu()", "MoreGame()"}));
}

TEST_F(BridgeTest, AnAnswerLaterThanTheWaitCountsFromTheNextStart) {
  // A first run: nothing stored. The desktop host answers "Oppo".
  for (float delay : {0.1f, 1.f}) {
    SCOPED_TRACE(delay);
    // Emptied each round; otherwise the "Oppo" stored in the 0.1 s round would show the buttons in
    // the 1 s round.
    Settings::SetString("VersionNum", "");
    Engine e{Options()};
    DesktopHostOptions o;
    o.channel = "Oppo";
    o.versionDelay = delay;
    InstallHost(e, std::make_unique<DesktopHost>(o));
    Buttons b = LoadButtons(e);
    RunFor(e, 0.5f);
    const bool answeredInTime = delay < 0.3f;
    EXPECT_EQ(b.kefu->activeSelf(), answeredInTime);
    EXPECT_EQ(b.moregame->activeSelf(), answeredInTime);
    // At 1.5 s in all, even the 1 s answer has arrived and is stored.
    RunFor(e, 1.f);
    EXPECT_EQ(AndroidTool::single()->GetVersion(), "Oppo");
    EXPECT_EQ(b.kefu->activeSelf(), answeredInTime);  // the late answer waits for the next start
  }
}

}  // namespace
