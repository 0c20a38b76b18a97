#pragma once
// Development lines (Debug::DrawLine, Debug::DrawRay): world-space segments
// collected during a frame for the renderer to draw over that frame's scene.
// Collecting is off unless a renderer that draws them turns it on (a
// development run with a GL context); off, a DrawLine is one test of a flag.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct DebugLine {
  Vector3 from, to;
  Color color;
};

class DebugLines {
 public:
  static bool enabled() { return enabled_; }
  // On: lines are kept until taken. Off: the kept ones are dropped.
  static void SetEnabled(bool on);
  static void Add(Vector3 from, Vector3 to, Color color) { pending_.push_back({from, to, color}); }
  // Moves the lines given since the last call into `out` (replacing what it held).
  static void TakeInto(std::vector<DebugLine>& out);

 private:
  static inline bool enabled_ = false;
  static inline std::vector<DebugLine> pending_;
};

}  // namespace eng
