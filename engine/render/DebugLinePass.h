#pragma once
// Draws development lines (engine/core/DebugLines.h) over a camera's picture:
// flat colour, no depth test, so a line shows even inside a wall. Needs a
// current GL context from Init to Shutdown.
#include <vector>

#include "engine/core/DebugLines.h"

namespace eng {

class Camera;

class DebugLinePass {
 public:
  bool Init();      // false (and a log line) when its shader does not build
  void Shutdown();  // frees its GL objects
  // Draws `lines` as `cam` sees them into the framebuffer bound now.
  void Draw(const Camera& cam, const std::vector<DebugLine>& lines);

 private:
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int viewProj_ = -1;
  std::vector<float> vertices_;  // reused: x, y, z, r, g, b, a per end
};

}  // namespace eng
