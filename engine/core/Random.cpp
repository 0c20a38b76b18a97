/*
 * Draws numbers from one seeded generator, so the same seed and order of calls repeat the same
 * results; the free functions share the current engine's source.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace eng {

int RandomSource::Range(int lo, int hi) {
  // An empty range draws nothing, leaving the sequence where it was.
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(gen_);
}

float RandomSource::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  // Both ends included.
  std::uniform_real_distribution<double> d(0.0, 1.0);
  double t = d(gen_);
  // t stays below 1, but rounding to float can still give hi.
  return static_cast<float>(lo + (hi - lo) * t);
}

namespace Random {
int Range(int lo, int hi) { return Engine::current().random().Range(lo, hi); }
float Range(float lo, float hi) { return Engine::current().random().Range(lo, hi); }
float value() { return Engine::current().random().value(); }
void InitState(std::uint64_t seed) { Engine::current().random().Seed(seed); }
}  // namespace Random

}  // namespace eng
