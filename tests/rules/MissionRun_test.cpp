// Whole missions in the real mission scene, played only through the player's
// input: the joystick's axes, the altitude slider under the pointer, and
// presses of the interface's buttons.
#include <cmath>
#include <functional>
#include <string>

#include "RulesFixture.h"
#include "core/Progress.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// Both paths must match the names in the mission scene letter for letter.
constexpr const char* kRayOrigin = "/Drone/Megnet/RayCasting Object";
constexpr const char* kSlider = "/RulesHud/GamePanel/Altitude";

// Plays the mission as a closed loop: FlyTo reads the position, sets stick and slider, runs a
// frame and reads again. The slider stays held between calls, with pointer_ and holding_ recording
// what the input was last told.
class MissionRun : public RulesFixture {
 protected:
  MissionRun() {
    // The real scene list and menu scene.
    namespace fs = std::filesystem;
    // Copied in the constructor, before a test can load a scene. copy_file throws when a source is
    // absent, and overwrite_existing lets it replace a file already in the content folder.
    const fs::path src = fs::path(DH_SOURCE_DIR) / "content";
    const fs::path dst = engine->content().root();
    fs::copy_file(src / "scenes.yaml", dst / "scenes.yaml", fs::copy_options::overwrite_existing);
    fs::copy_file(src / "scenes" / "ManuBackUp.yaml", dst / "scenes" / "ManuBackUp.yaml",
                  fs::copy_options::overwrite_existing);
  }

  void Begin(int level) {
    // Stored before the load, because the mission is set up for the selected level.
    eng::Settings::SetInt("LevelSelection", level);
    engine->LoadSceneNow("GamePlayUpDateWorking");
    Frame();
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(engine->errors().empty()) << engine->errors().front();
  }

  // Flights are steered by this point rather than by the drone's centre, since it is the one that
  // has to come over the object.
  eng::Vector3 RayOrigin() { return Obj(kRayOrigin)->transform().position(); }
  eng::Vector3 DronePosition() { return Obj("/Drone")->transform().position(); }

  // The pointer holds the altitude slider at value v.
  void HoldSlider(float v) {
    const eng::Rect r = Comp<eng::Slider>(kSlider)->screenRect();
    // Maps -1..1 to 0..1 from the bottom: value 0.5 becomes 0.75 of the height. The y below is
    // then flipped, because input counts from the bottom of the screen.
    const float fraction = (v + 1.f) / 2.f;
    const float x = r.x + r.width / 2;
    const float y = static_cast<float>(eng::Screen::height()) - (r.y + r.height * (1.f - fraction));
    // Called each frame during a flight, so it sends a move only when the position changes and a
    // press only when the button is up. Repeated presses would turn one long hold into many
    // clicks.
    if (x != pointer_.x || y != pointer_.y) input().MouseMove(x, y);
    pointer_ = {x, y};
    if (!holding_) input().MouseButton(0, true);
    holding_ = true;
  }
  // Runs no frame itself; the release is noticed in the caller's next one.
  void LetGoSlider() {
    if (holding_) input().MouseButton(0, false);
    holding_ = false;
  }
  // The joystick's two axes.
  void Stick(float h, float v) {
    eng::Input::SetVirtualAxis("Horizontal", h);
    eng::Input::SetVirtualAxis("Vertical", v);
  }

  // Flies until the ray origin is at `target` (or `stop` says so), steering
  // like a player: stick towards the target relative to the camera, slider
  // band by the height still to go. False when it takes longer than `seconds`.
  bool FlyTo(eng::Vector3 target, float seconds = 40.f, std::function<bool()> stop = {}) {
    // With steps of 0.02 s, the default 40 seconds allow about 2000 frames.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (stop && stop()) break;
      const eng::Vector3 d = target - RayOrigin();
      const float dist = std::sqrt(d.x * d.x + d.z * d.z);
      // Arrival means within 0.03 across and 0.015 in height. With a stop condition it does not
      // count, and the flight goes on until the condition holds or time runs out.
      if (dist <= 0.03f && std::fabs(d.y) <= 0.015f && !stop) {
        Stick(0, 0);
        HoldSlider(0.f);
        Frame();
        return true;
      }
      if (dist > 0.03f) {
        // The stick works relative to the camera, so its forward is flattened to the ground and
        // normalised again. This needs a camera that does not look straight up or down, where
        // nothing would be left to normalise.
        eng::Vector3 f = eng::Camera::main() ? eng::Camera::main()->transform().forward() : eng::vec3::forward;
        f.y = 0;
        f = glm::normalize(f);
        // Forward turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
        const eng::Vector3 right{f.z, 0, -f.x};
        // Eases off near the target: full stick from 1.25 away, 0.4 at a distance of 0.5, and
        // never below 0.08, so the last stretch still moves.
        const float mag = std::min(1.f, std::max(0.08f, dist * 0.8f));
        const eng::Vector3 dir{d.x / dist, 0, d.z / dist};
        Stick(glm::dot(dir, right) * mag, glm::dot(dir, f) * mag);
      } else {
        Stick(0, 0);
      }
      // Climb or sink in the band that suits the height left.
      float v = 0.f;
      // With 0.8 still to climb the slider is set to 0.5, with 0.3 to 0.7 and with 0.05 to 0.9.
      // Within 0.015 of the height it stays at 0 and the drone hovers.
      if (d.y > 0.5f) v = 0.5f;
      else if (d.y > 0.1f) v = 0.7f;
      else if (d.y > 0.015f) v = 0.9f;
      else if (d.y < -0.5f) v = -0.7f;
      else if (d.y < -0.015f) v = -0.45f;
      HoldSlider(v);
      Frame();
    }
    Stick(0, 0);
    HoldSlider(0.f);
    Frame();
    // The condition is asked again after the controls were centred for a frame, so it must still
    // hold then. Without one, reaching this point means the time ran out.
    return stop && stop();
  }

  bool Press(const std::string& path) {
    const bool ok = ui().Press(path);
    Frame();
    return ok;
  }

  // Picks up and delivers the level's object, start to drop.
  void Deliver(int level) {
    const auto& row = progress::LevelTable()[level];
    const std::string setup = std::string("/KitchenSetups/Kitchen") + std::to_string(progress::SlotOf(level));
    eng::GameObject* object = Obj(setup + "/" + row.objectName);
    ASSERT_NE(object, nullptr);
    // A copy of the starting place, since the object moves once it is picked up.
    const eng::Vector3 at = object->transform().position();
    const eng::Vector3 target = Obj(setup + "/Rect_" + row.objectName)->transform().position();
    // Through the doorway into the kitchen at a safe height, over the object, then down onto it.
    ASSERT_TRUE(FlyTo({-5, -9.2f, 0}));
    ASSERT_TRUE(FlyTo({-15, -9.2f, 0}));
    ASSERT_TRUE(FlyTo({at.x, -9.2f, at.z}));
    // The aim is three units below the object, so the drone keeps sinking until the pick-up ends
    // the flight.
    ASSERT_TRUE(FlyTo({at.x, at.y - 3.f, at.z}, 20.f, [&] { return !RayCastingForDetect::ObjectPicked.empty(); }));
    ASSERT_EQ(RayCastingForDetect::ObjectPicked, row.objectName);
    // Up, over the target, and down until the held object is a little above it.
    ASSERT_TRUE(FlyTo({at.x, -9.2f, at.z}));
    ASSERT_TRUE(FlyTo({target.x, -9.2f, target.z}));
    // How far the object hangs below the ray origin. Adding it to the target height puts the
    // object, not the drone, one unit above the target: with a hang of 0.4 the origin stops 1.4
    // above.
    const float hang = RayOrigin().y - object->transform().position().y;
    ASSERT_TRUE(FlyTo({target.x, target.y + hang + 1.f, target.z}));
    LetGoSlider();
    Frame();
  }

  // Lies outside the screen, so the first HoldSlider always sends a move.
  eng::Vector2 pointer_{-1, -1};
  bool holding_ = false;
};

TEST_F(MissionRun, DeliveryShowsTheWinPanelOnceAndNextUnlocksTheNextLevel) {
  Begin(0);
  Deliver(0);
  // An assertion that fails inside Deliver does not stop this test by itself.
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Shown("/RulesHud/EndPanels/WinPanel"));
  const int adverts = HostCalls("ChaPing");
  ASSERT_TRUE(Press("/Canvas/DropButton"));
  // Up to four seconds for the object to fall and be counted.
  for (int i = 0; i < 200 && _RectScript::score == 0; ++i) Frame();
  ASSERT_EQ(_RectScript::score, 1);
  // Fifty frames with the win showing, enough to expose an advert asked for more than once.
  Run(1.f);
  EXPECT_TRUE(Shown("/RulesHud/EndPanels/WinPanel"));
  EXPECT_FALSE(Shown("/RulesHud/EndPanels/FailPanel"));
  EXPECT_FALSE(Shown("/RulesHud/GamePanel"));
  EXPECT_FALSE(Shown("/Canvas/DropButton"));
  EXPECT_EQ(HostCalls("ChaPing"), adverts + 1) << "one interstitial for the mission's end";
  EXPECT_EQ(JustCheckCollision::HealthCount > 0, true);

  ASSERT_TRUE(Press("/RulesHud/EndPanels/WinPanel/NextButton"));
  EXPECT_EQ(engine->sceneName(), "ManuBackUp");
  EXPECT_EQ(eng::Settings::GetInt("dust_Level2"), 1);
  EXPECT_EQ(eng::Settings::GetInt("LevelSelection"), 1);
  EXPECT_EQ(_RectScript::score, 0);
}

TEST_F(MissionRun, RunningOutOfBatteryFailsAndAWatchedRefillKeepsThePanel) {
  Begin(3);
  // Held at the middle the drone hovers, so it touches nothing and only the battery can end the
  // mission.
  HoldSlider(0.f);
  // Hovering for 100 seconds of game time empties the battery.
  for (int i = 0; i < 400 && BettryScripts::BettryAmount > 0; ++i) Frame(0.25f);
  // Gives the monitor a frame to see the empty battery. It drains one per second, so about 50 of
  // the countdown's 150 seconds remain.
  Frame();
  EXPECT_LE(BettryScripts::BettryAmount, 0.f);
  EXPECT_GT(TimeDownTime::m_leftTime, 0.f) << "the battery runs out before the countdown";
  EXPECT_TRUE(Shown("/RulesHud/EndPanels/FailPanel"));
  EXPECT_FALSE(Shown("/RulesHud/EndPanels/WinPanel"));
  EXPECT_FALSE(Shown("/RulesHud/GamePanel"));
  EXPECT_EQ(HostCalls("ChaPing"), 1);

  ASSERT_TRUE(Press("/RulesHud/BatteryVideo"));
  Run(0.5f);
  // Still exactly 100 after half a second: the battery no longer drains once the mission has
  // failed.
  EXPECT_FLOAT_EQ(BettryScripts::BettryAmount, 100.f);
  EXPECT_EQ(Comp<eng::Text>("/RulesHud/GamePanel/HealthBox/BatteryLabel")->text, "100");
  EXPECT_TRUE(Shown("/RulesHud/EndPanels/FailPanel")) << "the panel stays";
  EXPECT_EQ(HostCalls("ChaPing"), 1);

  ASSERT_TRUE(Press("/RulesHud/EndPanels/FailPanel/MenuButton"));
  EXPECT_EQ(engine->sceneName(), "ManuBackUp");
  EXPECT_EQ(eng::Settings::GetInt("LevelSelection"), 3);
  // The key that winning level 3 would have written.
  EXPECT_FALSE(eng::Settings::HasKey("dust_Level5"));
}

TEST_F(MissionRun, TenWallHitsFailOnHealth) {
  Begin(1);
  const eng::Vector3 start = RayOrigin();
  // A spot near the outer wall at the starting height. FlyTo leaves the slider held at 0, so the
  // height does not change during the hits.
  ASSERT_TRUE(FlyTo({-4, start.y, -7}));
  for (int hit = 1; hit <= 10; ++hit) {
    SCOPED_TRACE(hit);
    const int before = JustCheckCollision::HealthCount;
    // Straight at the outer wall until it hurts, then back off.
    for (int i = 0; i < 200 && JustCheckCollision::HealthCount == before; ++i) {
      // Pulls back, away from where the camera looks, for at most four seconds per hit.
      Stick(0, -1);
      Frame();
    }
    ASSERT_EQ(JustCheckCollision::HealthCount, before - 10);
    EXPECT_TRUE(Shown("/RulesHud/HitPictures/CrashHit0") || Shown("/RulesHud/HitPictures/CrashHit1"));
    // Backing off ends the contact; while the drone still touched the wall, pushing again would
    // not count as a new hit.
    Stick(0, 1);
    Run(0.3f);
    Stick(0, 0);
    Frame();
    // The tenth hit takes the health from 10 to 0, so the panel must appear then and not earlier.
    EXPECT_EQ(Shown("/RulesHud/EndPanels/FailPanel"), hit == 10);
  }
  EXPECT_EQ(JustCheckCollision::HealthCount, 0);
  EXPECT_EQ(Comp<eng::Text>("/RulesHud/GamePanel/HealthBox/HealthLabel")->text, "0");
  EXPECT_TRUE(Logged("InUpdate Mission fail"));
  EXPECT_EQ(HostCalls("ChaPing"), 1);
}

TEST_F(MissionRun, PauseHoldsBatteryAndCountdown) {
  Begin(2);
  Run(1.f);
  ASSERT_TRUE(Press("/RulesHud/GamePanel/PauseButton"));
  EXPECT_TRUE(Shown("/RulesHud/PausePanel"));
  const float battery = BettryScripts::BettryAmount, left = TimeDownTime::m_leftTime;
  const std::string label = Comp<eng::Text>("/RulesHud/GamePanel/HealthBox/CountdownLabel")->text;
  Run(3.f);
  EXPECT_EQ(BettryScripts::BettryAmount, battery);
  EXPECT_EQ(TimeDownTime::m_leftTime, left);
  EXPECT_EQ(HostCalls("ChaPing"), 1);
  ASSERT_TRUE(Press("/RulesHud/PausePanel/ResumeButton"));
  Run(1.f);
  // The frame run by Press already counts after the resume, making 1.02 seconds in all, which the
  // tolerance covers.
  EXPECT_NEAR(BettryScripts::BettryAmount, battery - 1.f, 0.05f);
  EXPECT_NEAR(TimeDownTime::m_leftTime, left - 1.f, 0.05f);
  EXPECT_NE(Comp<eng::Text>("/RulesHud/GamePanel/HealthBox/CountdownLabel")->text, label);
}

}  // namespace
