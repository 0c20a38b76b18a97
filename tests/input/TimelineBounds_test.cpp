// A timeline from outside is bounded: an endless or enormous file stops with
// a clear error at once instead of filling memory.
#include <gtest/gtest.h>

#include <fstream>

#include "InputFixture.h"
#include "common/TempDir.h"
#include "engine/core/Limits.h"
#include "engine/input/InputModule.h"

using namespace eng;

namespace {

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const InputError& e) {
    return e.what();
  }
  return {};
}

TEST_F(InputTest, TimelinesFromOutsideAreBounded) {
  EXPECT_EQ(ErrorOf([&] { input->LoadTimeline("/dev/zero"); }), "/dev/zero: a timeline is at most 8 MiB");
  const std::string longLine = "1 key down " + std::string(limits::kTimelineLineBytes, 'A') + "\n";
  EXPECT_EQ(ErrorOf([&] { input->LoadTimelineText("0 quit\n" + longLine, "t.txt"); }),
            "t.txt:2: the line is longer than 4096 bytes");
  std::string many;
  for (std::size_t i = 0; i <= limits::kTimelineEvents; ++i) many += "1 quit\n";
  EXPECT_EQ(ErrorOf([&] { input->LoadTimelineText(many, "many.txt"); }),
            "many.txt:500001: more than 500000 events");
  // A token of a line within the bound is still not echoed whole.
  const std::string token(3000, 'x');
  std::string err = ErrorOf([&] { input->LoadTimelineText("1 key down " + token + "\n", "k.txt"); });
  EXPECT_LT(err.size(), 300u) << err;
  EXPECT_NE(err.find(" bytes)"), std::string::npos) << err;
}

TEST_F(InputTest, ATimelineMayStartWithAByteOrderMark) {
  TempDir dir;
  std::ofstream(dir.path / "bom.txt") << "\xEF\xBB\xBF" "0 key down Q\n1 quit\n";
  EXPECT_EQ(ErrorOf([&] { input->LoadTimeline(dir.path / "bom.txt"); }), "");
}

}  // namespace
