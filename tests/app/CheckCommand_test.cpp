// `dronehouse check`: one line per fault on standard output, exit 1 when
// there is any, exit 0 and a short all-clear otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "engine/app/CheckCommand.h"

namespace {

TEST(CheckCommand, ExitCodeAndLinesFollowTheFaults) {
  TempDir dir("dh-checkcmd");
  std::filesystem::create_directories(dir.path / "scenes");
  std::ofstream(dir.path / "scenes" / "Good.yaml") << "objects:\n  - name: Camera\n    components:\n      - type: Camera\n";
  std::ofstream(dir.path / "scenes" / "Bad.yaml")
      << "objects:\n  - name: Cam\n    components:\n      - type: Camera\n        fieldOfVeiw: 60\n";
  std::ostringstream out, err;
  EXPECT_EQ(eng::app::RunCheckCommand({"Good"}, dir.path.string(), out, err), 0);
  EXPECT_EQ(out.str(), "checked 1 scene: no faults\n");

  out.str("");
  err.str("");
  // No names: every scene file is checked.
  EXPECT_EQ(eng::app::RunCheckCommand({}, dir.path.string(), out, err), 1);
  EXPECT_EQ(out.str(), "Bad:/Cam:Camera:fieldOfVeiw: no field 'fieldOfVeiw' on 'Camera' (line 5)\n");
  EXPECT_EQ(err.str(), "dronehouse check: 1 fault in 2 scenes\n");
}

TEST(CheckCommand, APictureWhoseDataIsDamagedIsAFaultOfTheSceneThatUsesIt) {
  TempDir dir("dh-checkpng");
  std::filesystem::create_directories(dir.path / "scenes");
  std::filesystem::create_directories(dir.path / "pictures");
  // A PNG's signature and a 2x2 header, then nothing: it loads, it cannot be drawn.
  const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0,    0,   0,   2,   0,    0,    0,    2,    8, 6, 0, 0,  0,   0x72, 0xb6, 0x0d, 0x24};
  std::ofstream(dir.path / "pictures" / "cut.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(head), sizeof head);
  std::ofstream(dir.path / "scenes" / "Menu.yaml")
      << "objects:\n  - name: Logo\n    components:\n      - type: Image\n        sprite: cut\n";
  std::ostringstream out, err;
  EXPECT_EQ(eng::app::RunCheckCommand({"Menu"}, dir.path.string(), out, err), 1);
  EXPECT_NE(out.str().find("Menu:-:-:-: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("cut.png: not a readable PNG"), std::string::npos) << out.str();
}

}  // namespace
