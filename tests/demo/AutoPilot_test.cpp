// The autoplay pilot plays every level through the player's own controls, and
// the demo's command line runs one cycle without touching a player's progress.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "DemoFixture.h"
#include "engine/app/SettingsCommand.h"
#include "core/Progress.h"
#include "autoplay/DeliveryFlight.h"
#include "engine/core/Registry.h"
#include "autoplay/RouteFlyer.h"
#include "autoplay/RouteMap.h"
#include "autoplay/Widgets.h"
#include "flight/JoystickMover.h"

namespace {

using demo::DemoEngine;
namespace fs = std::filesystem;

// Generous against the countdown and the battery: a level the pilot cannot
// finish in this much game time has failed anyway.
constexpr float kMaxGameSeconds = 200.f;
const char* kDelivered = "Other Game Object Tag: ThisObjYour Mission Is Complete";

bool Done(const AutoPilot* p) {
  return p->stage() == AutoPilot::Stage::Done || p->stage() == AutoPilot::Stage::Failed;
}

struct Observed {
  int frames = 0;
  bool failPanel = false;
  bool winPanel = false;
  float countdownAtWinPanel = NAN;
};

// Frames until the pilot is through, watching the mission's end panels.
Observed Fly(DemoEngine& run, AutoPilot* pilot) {
  Observed seen;
  const int cap = static_cast<int>(kMaxGameSeconds / DemoEngine::kDt);
  while (seen.frames < cap && !Done(pilot)) {
    run.Frame();
    ++seen.frames;
    if (auto* outcome = eng::FindObjectOfType<TimeScaleMissionFale>(); outcome && outcome->TwoObject.size() > 1) {
      const eng::GameObject* fail = outcome->TwoObject[0].get();
      const eng::GameObject* win = outcome->TwoObject[1].get();
      seen.failPanel |= fail && fail->activeInHierarchy();
      if (win && win->activeInHierarchy() && !seen.winPanel) {
        seen.winPanel = true;
        seen.countdownAtWinPanel = TimeDownTime::m_leftTime;
      }
    }
  }
  return seen;
}

class DemoLevel : public ::testing::TestWithParam<int> {};

TEST_P(DemoLevel, WonThroughThePlayersControlsWithinTheCountdown) {
  const int level = GetParam();
  DemoEngine run;
  run.Menu();
  AutoPilot* pilot = run.AddPilot(level);
  ASSERT_NE(pilot, nullptr);
  const Observed seen = Fly(run, pilot);

  ASSERT_EQ(pilot->stage(), AutoPilot::Stage::Done) << pilot->failure();
  EXPECT_TRUE(pilot->won());
  EXPECT_TRUE(seen.winPanel);
  EXPECT_FALSE(seen.failPanel);
  EXPECT_GT(seen.countdownAtWinPanel, 0.f) << "the win came after the countdown ran out";
  EXPECT_GT(pilot->batteryAtWin(), 0.f);
  EXPECT_GE(pilot->healthAtWin(), 1);
  EXPECT_EQ(DemoEngine::Lines(kDelivered).size(), 1u);

  // Back in the menu, through the win panel's next button.
  EXPECT_EQ(run.engine->sceneName(), "ManuBackUp");
  EXPECT_EQ(eng::Settings::GetInt(progress::kLevelSelection), progress::NextLevelAfterWin(level));
  EXPECT_EQ(eng::Settings::GetInt(progress::UnlockKeyAfterWin(level)), 1);

  // Only a locked level needs the development unlock, and the log says so.
  EXPECT_EQ(DemoEngine::Lines("through its store key").size(), level == 0 ? 0u : 1u);
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DemoLevel, ::testing::Range(0, progress::kLevelCount),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A mission lost on the way is no success: the pilot gives up, and says why.
TEST(DemoFailure, FlatBatteryEndsTheCycleWithAnError) {
  DemoEngine run;
  run.Menu();
  AutoPilot* pilot = run.AddPilot(0);
  for (int i = 0; i < 5000 && pilot->stage() != AutoPilot::Stage::Carry && !Done(pilot); ++i) run.Frame();
  ASSERT_EQ(pilot->stage(), AutoPilot::Stage::Carry) << pilot->failure();
  BettryScripts::BettryAmount = 0;
  Fly(run, pilot);
  EXPECT_EQ(pilot->stage(), AutoPilot::Stage::Failed);
  EXPECT_FALSE(pilot->won());
  EXPECT_NE(pilot->failure().find("the mission failed"), std::string::npos) << pilot->failure();
  ASSERT_FALSE(run.engine->errors().empty());
  EXPECT_NE(run.engine->errors().front().find("autopilot: gave up"), std::string::npos);
  EXPECT_EQ(eng::Settings::GetInt(progress::UnlockKeyAfterWin(0)), 0);
}

// Everything the pilot did reached the game as recorded input: replayed in a
// fresh program without it, the same run happens, line for line.
TEST(DemoReplay, RecordedRunReplaysWithoutThePilot) {
  constexpr int kLevel = 3;  // a kitchen level: out through a doorway and back
  const fs::path dir = demo::FreshDir("dh_demo_replay");
  const fs::path timeline = dir / "run.txt";
  auto played = [](const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind("autopilot:", 0) != 0) out.push_back(l);
    return out;
  };

  std::vector<std::string> first;
  {
    DemoEngine run;
    ASSERT_TRUE(run.input->StartRecording(timeline));
    run.Menu();
    AutoPilot* pilot = run.AddPilot(kLevel);
    Fly(run, pilot);
    ASSERT_EQ(pilot->stage(), AutoPilot::Stage::Done) << pilot->failure();
    run.input->StopRecording();
    first = played(eng::Log::captured());
  }
  {
    DemoEngine run;
    // The pilot opened the locked level through its store key, which is no input.
    eng::Settings::SetInt(progress::LockKey(kLevel), 1);
    run.input->LoadTimeline(timeline);
    run.Menu();
    for (int i = 0; i < static_cast<int>(kMaxGameSeconds / DemoEngine::kDt) && !run.engine->quitRequested(); ++i)
      run.Frame();
    EXPECT_TRUE(run.engine->quitRequested()) << "the timeline did not play to its end";
    EXPECT_EQ(DemoEngine::Lines(kDelivered).size(), 1u);
    EXPECT_EQ(eng::Settings::GetInt(progress::kLevelSelection), kLevel + 1);
    EXPECT_EQ(eng::Settings::GetInt(progress::UnlockKeyAfterWin(kLevel)), 1);
    EXPECT_EQ(played(eng::Log::captured()), first);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The program's --demo, as scripts/play runs it.
class DemoCommandLine : public ::testing::Test {
 protected:
  DemoCommandLine() : dir_(demo::FreshDir("dh_demo_cli")) {}
  ~DemoCommandLine() override {
    eng::Log::CloseFile();
    demo::ResetClassWideState();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  int Demo(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--demo", "--content", (std::filesystem::path(DH_SOURCE_DIR) / "content").string(),
                                     "--log", (dir_ / "log.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    eng::app::Options o;
    if (auto e = eng::app::Parse(args, o)) ADD_FAILURE() << *e;
    demo::ResetClassWideState();
    return eng::app::Run(o, out_, err_);
  }
  std::string Log() const { return demo::ReadFile(dir_ / "log.txt"); }
  std::string Setting(const fs::path& data, const std::string& key) {
    std::ostringstream out, err;
    eng::RunSettingsCommand({"get", key}, data, out, err);
    return out.str();
  }
  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(DemoCommandLine, PlaysLevelZeroAndSeesLevelOneOpen) {
  const fs::path data = dir_ / "data";
  ASSERT_EQ(Demo({"--data-dir", data.string()}), 0) << err_.str();
  const std::string log = Log();
  EXPECT_NE(log.find("autopilot: click the menu's play button"), std::string::npos);
  EXPECT_NE(log.find("autopilot: picked \"Bottel\""), std::string::npos);
  EXPECT_NE(log.find(kDelivered), std::string::npos);
  EXPECT_NE(log.find("autopilot: back in the menu: level 1 is open"), std::string::npos);
  EXPECT_NE(Setting(data, "dust_Level2").find('1'), std::string::npos);
  EXPECT_NE(out_.str().find("of scene ManuBackUp"), std::string::npos);
  // The terminal gets the pilot's lines and the outcome, nothing per frame.
  std::istringstream terminal(out_.str());
  int lines = 0;
  for (std::string line; std::getline(terminal, line); ++lines)
    EXPECT_TRUE(line.rfind("autopilot: ", 0) == 0 || line.rfind("dronehouse: ", 0) == 0) << line;
  EXPECT_NE(out_.str().find("autopilot: back in the menu: level 1 is open"), std::string::npos) << out_.str();
  EXPECT_LT(lines, std::count(log.begin(), log.end(), '\n')) << "the log holds more than the narration";
}

TEST_F(DemoCommandLine, UnknownLevelFailsTheRun) {
  EXPECT_EQ(Demo({"--level", "18", "--data-dir", (dir_ / "data").string()}), 1);
  EXPECT_NE(err_.str().find("autopilot: gave up: there is no level 18"), std::string::npos) << err_.str();
}

// Without --data-dir the demo's unlocks go to a folder of its own, never to
// the player's progress.
TEST_F(DemoCommandLine, LeavesThePlayersProgressAlone) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  const fs::path home = dir_ / "xdg";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const int rc = Demo({"--level", "5"});
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(rc, 0) << err_.str();
  EXPECT_NE(Log().find("autopilot: back in the menu: level 6 is open"), std::string::npos);
  EXPECT_FALSE(fs::exists(home / "dronehouse")) << "the demo wrote into the player's data folder";
}

// A pilot finds the menu's play button by its widget path or by the handler
// it runs, and neither once the player could not press it.
TEST(PilotWidgets, ButtonsByPathOrHandlerOnlyWhilePressable) {
  DemoEngine run;
  run.Menu();
  run.Frame();
  eng::Button* byPath = autoplay::ButtonAt("/Canvas/MainPanel/PlayButton");
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(byPath, autoplay::ButtonBoundTo("PlayBtn", "Main_Manu_Script"));
  EXPECT_EQ(autoplay::ButtonBoundTo("PlayBtn", "SomeOtherType"), nullptr);
  EXPECT_EQ(autoplay::ButtonAt("/Canvas/MainPanel/NoSuchButton"), nullptr);
  byPath->interactable = false;
  EXPECT_EQ(autoplay::ButtonAt("/Canvas/MainPanel/PlayButton"), nullptr);
  byPath->interactable = true;
  eng::Find("/Canvas/MainPanel")->SetActive(false);
  EXPECT_EQ(autoplay::ButtonAt("/Canvas/MainPanel/PlayButton"), nullptr);
  EXPECT_EQ(autoplay::ButtonBoundTo("PlayBtn"), nullptr);
}

// ---------------------------------------------------------------- steering

// The stick the pilot asks for carries the drone the way it means, whatever the camera's heading.
TEST(PilotSteering, StickMovesTheJoystickMoverAlongTheWantedDirection) {
  const eng::Vector3 headings[] = {{0, 0, 1}, {1, 0, 0}, {-0.6f, -0.5f, 0.8f}, {0.3f, 0.9f, -0.4f}};
  const eng::Vector3 wanted[] = {{1, 0, 0}, {0, 0, -1}, {0.6f, 0, 0.8f}, {-0.3f, 0, 0.2f}};
  for (const auto& f : headings)
    for (const auto& d : wanted) {
      const eng::Vector2 hv = autoplay::RouteFlyer::StickFor(d, f);
      const eng::Vector3 moved = JoystickMover::LevelMove(f, hv.x, hv.y);
      EXPECT_NEAR(moved.x, d.x, 1e-5f);
      EXPECT_NEAR(moved.z, d.z, 1e-5f);
      EXPECT_FLOAT_EQ(moved.y, 0.f);
    }
}

// The slider values the pilot holds fall inside the altitude bands: the
// drone moves towards the wanted height, faster when it is far, and not at all
// once it is there.
TEST(PilotSteering, SliderValuesLieInsideTheAltitudeBands) {
  struct Case {
    float error, speed;
  } cases[] = {{3.f, 1.f}, {0.3f, 0.4f}, {0.02f, 0.f}, {0.f, 0.f}, {-0.02f, 0.f},
               {-0.1f, -0.4f}, {-0.5f, -1.f}, {-4.f, -1.2f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(SliderUpDown::BandSpeed(autoplay::DeliveryFlight::SliderValueFor(c.error)), c.speed) << "error " << c.error;
}

// Route markers of three rooms side by side along x, as the mission scene
// lays them out (at height 0 here); the second doorway is listed from the far
// room back, so its way points are crossed in reverse on the way out.
struct ThreeRooms {
  ThreeRooms() : engine(eng::EngineOptions{}) {}
  eng::Transform* Add(const char* name, eng::Transform* parent, eng::Vector3 at, eng::Vector3 scale = {1, 1, 1}) {
    eng::GameObject* go = engine.world().CreateObject(name, parent);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(scale);
    return &go->transform();
  }
  eng::GameObject& Build() {
    eng::Transform* root = Add("AutoplayRoutes", nullptr, {0, 0, 0});
    Add("Room Kitchen", root, {-20, 0, 0}, {20, 1, 20});
    Add("Room LivingRoom", root, {0, 0, 0}, {20, 1, 20});
    Add("Room ComputerRoom", root, {20, 0, 0}, {20, 1, 20});
    eng::Transform* first = Add("Door Kitchen LivingRoom", root, {-10, 0, 0});
    Add("Kitchen side", first, {-11.5f, 0, 0});
    Add("LivingRoom side", first, {-8.5f, 0, 0});
    eng::Transform* second = Add("Door ComputerRoom LivingRoom", root, {10, 0, 0});
    Add("ComputerRoom side", second, {11.5f, 0, 0});
    Add("LivingRoom side", second, {8.5f, 0, 0});
    return root->gameObject();
  }
  autoplay::RouteMap Map() {
    std::string error;
    auto map = autoplay::RouteMap::FromRoot(Build(), &error);
    EXPECT_TRUE(map) << error;
    return map ? *map : autoplay::RouteMap{};
  }
  eng::Engine engine;
};

TEST(PilotSteering, RoutesPassTheDoorwaysBetweenRooms) {
  ThreeRooms house;
  const autoplay::RouteMap map = house.Map();
  auto xs = [](const std::vector<eng::Vector3>& r) {
    std::vector<float> out;
    for (const auto& p : r) out.push_back(p.x);
    return out;
  };
  // Kitchen to computer room: through both doorways, in order.
  EXPECT_EQ(xs(map.Route({-20, -6, 5}, {20, -12, 8})), (std::vector<float>{-11.5f, -8.5f, 8.5f, 11.5f, 20.f}));
  // And back.
  EXPECT_EQ(xs(map.Route({20, -6, 8}, {-20, -12, 5})), (std::vector<float>{11.5f, 8.5f, -8.5f, -11.5f, -20.f}));
  // Within one room: straight to the goal.
  const auto same = map.Route({1, -6, 1}, {5, -12, -7});
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(same[0], eng::Vector3(5, 0, -7));
  // Through a doorway the way points stand in its opening.
  for (const auto& p : map.Route({0, -6, -8}, {-25, -9, 8}))
    if (p.x != -25.f) {
      EXPECT_FLOAT_EQ(p.z, 0.f);
    }
  // Outside every floor plan a point belongs to the room with the nearest middle.
  EXPECT_EQ(map.rooms()[map.RoomOf({-40, 0, 0})].name, "Kitchen");
  EXPECT_EQ(map.rooms()[map.RoomOf({12, 0, 30})].name, "ComputerRoom");
}

// Markers that cannot make a route are refused, naming the marker.
TEST(PilotSteering, BadRouteMarkersAreRefusedByName) {
  struct Case {
    const char* door;
    bool withPoint;
    const char* says;
  } cases[] = {{"Door Kitchen Attic", true, "Door Kitchen Attic\": names a room that has no marker"},
               {"Door Kitchen", true, "Door Kitchen\": names 1 rooms, not two"},
               {"Door Kitchen LivingRoom", false, "Door Kitchen LivingRoom\": has no way points"}};
  for (const Case& c : cases) {
    ThreeRooms house;
    eng::GameObject& root = house.Build();
    eng::Transform* door = house.Add(c.door, &root.transform(), {0, 0, 0});
    if (c.withPoint) house.Add("a side", door, {0, 0, 0});
    std::string error;
    EXPECT_FALSE(autoplay::RouteMap::FromRoot(root, &error)) << c.door;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  ThreeRooms empty;
  eng::Transform* root = empty.Add("AutoplayRoutes", nullptr, {0, 0, 0});
  std::string error;
  EXPECT_FALSE(autoplay::RouteMap::FromRoot(root->gameObject(), &error));
  EXPECT_NE(error.find("holds no room"), std::string::npos) << error;
  root->gameObject().SetName("Elsewhere");
  EXPECT_FALSE(autoplay::RouteMap::FromScene(&error));
  EXPECT_NE(error.find("no route markers"), std::string::npos) << error;
}

// The mission scene's markers are plain objects outside the play content,
// and every level's object and drop target stands inside a room's floor plan.
TEST(PilotSteering, MissionSceneRoutesReachEveryLevel) {
  DemoEngine run;
  run.engine->LoadSceneNow("GamePlayUpDateWorking");
  std::string error;
  auto map = autoplay::RouteMap::FromScene(&error);
  ASSERT_TRUE(map) << error;
  EXPECT_EQ(map->rooms().size(), 3u);
  EXPECT_EQ(map->doors().size(), 2u);
  eng::GameObject* root = eng::Find(autoplay::RouteMap::kRootName);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), nullptr) << "the markers belong to no group";
  for (eng::Component* c : root->GetComponentsInChildren<eng::Component>(true))
    EXPECT_NE(dynamic_cast<eng::Transform*>(c), nullptr) << "a route marker carries a " << c->typeInfo()->name;
  auto inside = [&](eng::Vector3 p) {
    for (const auto& r : map->rooms())
      if (std::fabs(p.x - r.middle.x) <= r.halfSize.x && std::fabs(p.z - r.middle.z) <= r.halfSize.y) return true;
    return false;
  };
  // Most set-ups start hidden: look among every object.
  auto find = [](const std::string& name) -> eng::GameObject* {
    for (eng::Transform* t : eng::FindObjectsOfType<eng::Transform>(true))
      if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
  };
  for (int level = 0; level < progress::kLevelCount; ++level) {
    const progress::LevelInfo& info = progress::LevelTable()[level];
    eng::GameObject* object = find(info.objectName);
    ASSERT_NE(object, nullptr) << info.objectName;
    EXPECT_TRUE(inside(object->transform().position())) << info.objectName;
    eng::GameObject* target = find(std::string("Rect_") + info.objectName);
    ASSERT_NE(target, nullptr) << info.objectName;
    EXPECT_TRUE(inside(target->transform().position())) << target->name();
    const eng::Vector3 end = map->Route({0, -9, -3}, object->transform().position()).back();
    EXPECT_FLOAT_EQ(end.x, object->transform().position().x);
  }
}

}  // namespace
