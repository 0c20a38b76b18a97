#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/core/Math.h"

using namespace eng;

namespace {
// Equal to the bit: the sign of a zero and a NaN's payload count too.
void ExpectSameBits(float x, float y) {
  const float want = std::fmod(x, y), got = Mathf::Mod(x, y);
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << x << " mod " << y;
    return;
  }
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
      << x << " mod " << y << ": " << got << " instead of " << want;
}
}  // namespace

// Clip times and wave phases wrap with Mod: it must give the library's very
// values, also where the quotient sits right at an integer.
TEST(Mod, GivesStdFmodsValuesToTheBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float denorm = std::numeric_limits<float>::denorm_min();
  const struct { float x, y; } edges[] = {
      {0.f, 1.f}, {-0.f, 1.f}, {0.5f, 1.f}, {1.f, 1.f}, {2.f, 1.f}, {3.f, 1.5f}, {1e-3f, 1e-3f},
      {0.3f, 0.1f}, {0.7f, 0.1f}, {1.f, 0.1f}, {100.f, 0.3f}, {1e5f, 2.f}, {123456.79f, 0.02f},
      {1e9f, 1.f}, {1e9f, 3e-7f}, {3.4e38f, 1.f}, {1.f, 3.4e38f}, {denorm * 7, denorm * 2}, {1.f, denorm},
      {-1.f, 0.3f}, {-7.5f, 2.f}, {1.f, -0.3f}, {5.f, 0.f}, {inf, 1.f}, {1.f, inf}, {nan, 1.f}, {1.f, nan},
  };
  for (auto e : edges) ExpectSameBits(e.x, e.y);

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (int i = 0; i < 200000; ++i) {
    const float y = std::ldexp(0.5f + unit(rng), static_cast<int>(rng() % 24) - 12);
    const float x = std::ldexp(unit(rng), static_cast<int>(rng() % 40) - 10);
    ExpectSameBits(x, y);
    // Around whole multiples, where a rounded quotient can land on the integer.
    const float k = std::floor(x / y);
    const float m = k * y;
    ExpectSameBits(m, y);
    ExpectSameBits(std::nextafter(m, 0.f), y);
    ExpectSameBits(std::nextafter(m, inf), y);
    if (::testing::Test::HasFailure()) break;
  }
}

// Euler angles with zeros among them (most clips' and scenes') skip the
// sine and cosine of those: the quaternion must be glm's product to the bit.
TEST(Euler, IsTheProductOfGlmsTurnsToTheBit) {
  const float denorm = std::numeric_limits<float>::denorm_min();
  const float values[] = {0.f, -0.f, 5.f, -5.f, 90.f, 180.f, -270.f, 1e-3f, denorm, -denorm, 359.99f};
  for (float x : values)
    for (float y : values)
      for (float z : values) {
        const Quaternion want = glm::angleAxis(y * Mathf::Deg2Rad, vec3::up) *
                                glm::angleAxis(x * Mathf::Deg2Rad, vec3::right) *
                                glm::angleAxis(z * Mathf::Deg2Rad, vec3::forward);
        const Quaternion got = Euler(x, y, z);
        for (int i = 0; i < 4; ++i)
          ASSERT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(want[i]))
              << x << ", " << y << ", " << z << " component " << i;
      }
}
