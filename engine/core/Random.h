#pragma once
// Seedable randomness. Integer ranges exclude the upper bound, float ranges
// include both ends.
#include <cstdint>
#include <random>

namespace eng {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t s) { gen_.seed(s); }
  int Range(int minInclusive, int maxExclusive);
  float Range(float minInclusive, float maxInclusive);
  float value() { return Range(0.f, 1.f); }

 private:
  std::mt19937_64 gen_;
};

namespace Random {
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();
void InitState(std::uint64_t seed);
}  // namespace Random

}  // namespace eng
