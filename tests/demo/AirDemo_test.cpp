// The air-combat demo as a player starts it (dronehouse --demo --wing
// aircombat): from the menu's Play button to five enemies shot down, for a
// few seeds, with the pilot's own closing line in the transcript.
#include <regex>
#include <sstream>

#include "DemoFixture.h"

namespace {

namespace fs = std::filesystem;

class AirDemo : public ::testing::TestWithParam<int> {
 protected:
  AirDemo() : dir_(demo::FreshDir("dh_air_demo")) {}
  ~AirDemo() override {
    demo::ResetClassWideState();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_P(AirDemo, FiveKillsBeforeBeingDowned) {
  const std::vector<std::string> args = {
      "--headless", "--demo", "--wing", "aircombat", "--seed", std::to_string(GetParam()),
      "--content", (fs::path(DH_SOURCE_DIR) / "content").string(), "--data-dir", (dir_ / "data").string()};
  eng::app::Options o;
  if (auto e = eng::app::Parse(args, o)) FAIL() << *e;
  demo::ResetClassWideState();
  std::ostringstream out, err;
  ASSERT_EQ(eng::app::Run(o, out, err), 0) << out.str() << err.str();
  std::smatch m;
  const std::string transcript = out.str();
  ASSERT_TRUE(std::regex_search(transcript, m, std::regex("AirPilot: (\\d+) kills"))) << transcript;
  EXPECT_GE(std::stoi(m[1]), 5) << transcript;
  EXPECT_NE(transcript.find("AirPilot: kill 5, score 1250"), std::string::npos) << transcript;
}

// A battle takes the pilot one to two minutes of game time, a second or two here.
INSTANTIATE_TEST_SUITE_P(Seeds, AirDemo, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
