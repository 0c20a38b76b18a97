// The demos of the game's wings start on the opening screen and get into
// each wing through its card, by the pointer, as a player does; with several
// wings they come back through each wing's own way home.
#include "DemoFixture.h"
#include "autoplay/AirPilot.h"
#include "autoplay/OpeningPilot.h"
#include "autoplay/TourPilot.h"
#include "engine/app/App.h"

namespace {

using demo::DemoEngine;
namespace fs = std::filesystem;

// Runs until the pilot is through or the game seconds run out; the scenes
// seen, in order, each once per visit.
std::vector<std::string> Fly(DemoEngine& run, OpeningPilot* pilot, float seconds,
                             const std::function<void()>& each = {}) {
  eng::Ref<OpeningPilot> ref(pilot);
  std::vector<std::string> seen{run.engine->sceneName()};
  for (int i = 0; i < static_cast<int>(seconds / DemoEngine::kDt) && ref && !ref->finished(); ++i) {
    run.Frame();
    if (each) each();
    if (run.engine->sceneName() != seen.back()) seen.push_back(run.engine->sceneName());
  }
  return seen;
}

OpeningPilot* Start(DemoEngine& run, const std::string& wing, std::optional<int> level = {}) {
  const eng::app::DemoDriver& driver = eng::app::RegisteredDemoDriver(wing);
  EXPECT_TRUE(driver) << "no demo for " << wing;
  if (!driver) return nullptr;
  EXPECT_EQ(driver(*run.engine, eng::app::DemoRequest{level, wing}), "");
  auto* p = eng::FindObjectOfType<OpeningPilot>();
  if (p) p->quitWhenDone = false;
  return p;
}

TEST(WingDemo, DeliveryStartsFromItsCardOnTheOpeningScreen) {
  DemoEngine run;
  OpeningPilot* pilot = Start(run, "delivery");
  ASSERT_NE(pilot, nullptr);
  EXPECT_EQ(run.engine->sceneName(), "Opening");
  const auto seen = Fly(run, pilot, 200);
  ASSERT_TRUE(pilot->finished());
  EXPECT_EQ(pilot->failure(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"Opening", "ManuBackUp", "GamePlayUpDateWorking", "ManuBackUp"}));
  EXPECT_EQ(DemoEngine::Lines("opening: click the delivery card").size(), 1u);
  EXPECT_EQ(DemoEngine::Lines("autopilot: back in the menu: level 1 is open").size(), 1u);
}

// All three in turn, shortened: level 0 of both drone games, and the air
// combat done as soon as the battle is up (the route is under test here, not
// the air pilot's aim).
TEST(WingDemo, AllPlaysTheThreeWingsInTurnAndComesBackBetweenThem) {
  DemoEngine run;
  OpeningPilot* pilot = Start(run, "all");
  ASSERT_NE(pilot, nullptr);
  pilot->level = 0;
  const auto seen = Fly(run, pilot, 900, [] {
    if (auto* air = eng::FindObjectOfType<AirPilot>()) air->KillsWanted = 0;
  });
  ASSERT_TRUE(pilot->finished()) << "still in " << run.engine->sceneName();
  EXPECT_EQ(pilot->failure(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"Opening", "ManuBackUp", "GamePlayUpDateWorking", "ManuBackUp", "Opening",
                                            "menu", "GamePlay01", "menu", "Opening", "Mainmenu", "AirCombat"}));
  EXPECT_TRUE(run.engine->errors().empty()) << run.engine->errors().front();
}

// A wing demo's recording replays from the opening screen without its pilots:
// every card, click and stick move was player input.
TEST(WingDemo, RecordedWingDemoReplaysFromTheOpeningScreen) {
  const fs::path dir = demo::FreshDir("dh_wing_replay");
  auto run = [&dir](std::vector<std::string> extra, const std::string& log) {
    std::vector<std::string> args = {"--headless", "--log", (dir / log).string(), "--data-dir",
                                     (dir / (log + ".data")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    eng::app::Options o;
    if (auto e = eng::app::Parse(args, o)) ADD_FAILURE() << *e;
    demo::ResetClassWideState();
    std::ostringstream out, err;
    EXPECT_EQ(eng::app::Run(o, out, err), 0) << err.str();
    eng::Log::CloseFile();
    std::vector<std::string> played;
    std::istringstream in(demo::ReadFile(dir / log));
    for (std::string l; std::getline(in, l);)
      if (l.find("opening: ") == std::string::npos && l.find("tourpilot: ") == std::string::npos) played.push_back(l);
    return played;
  };
  const auto first = run({"--demo", "--wing", "roomtour", "--level", "0", "--record", (dir / "r.txt").string()}, "a");
  const auto again = run({"--input", (dir / "r.txt").string()}, "b");
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(again, first);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The command line: the wings it knows, the levels each takes.
TEST(WingDemo, UnknownWingsAndLevelsAreRefusedSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--wing", "moon"}, 2, "must be one of aircombat, all, delivery, roomtour, not 'moon'"},
      {{"--wing", "all", "--level", "2"}, 1, "--wing all plays each wing's whole demo"},
      {{"--wing", "aircombat", "--level", "2"}, 1, "the air-combat demo has none"},
      {{"--wing", "roomtour", "--level", "3"}, 1, "bonus missions"},
      {{"--wing", "delivery", "--scene", "menu"}, 2, "--scene does not apply to --demo"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--demo", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.back());
    std::ostringstream out, err;
    eng::app::Options o;
    int code = 0;
    if (auto e = eng::app::Parse(args, o)) {
      code = 2;
      err << *e;
    } else {
      demo::ResetClassWideState();
      code = eng::app::Run(o, out, err);
    }
    EXPECT_EQ(code, c.code);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

}  // namespace
