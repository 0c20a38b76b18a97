#pragma once
// Numbers as the pilots write them into their log lines: fixed decimals, so
// that two runs of the same flight log the same text.
#include <cstdio>
#include <string>

namespace autoplay {

inline std::string Fmt(float v, int decimals = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace autoplay
