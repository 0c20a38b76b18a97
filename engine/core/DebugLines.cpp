/*
 * Swapping hands the collected lines over without copying and reuses both buffers' capacity.
 */
#include "engine/core/DebugLines.h"

namespace eng {

void DebugLines::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) pending_.clear();
}

void DebugLines::TakeInto(std::vector<DebugLine>& out) {
  out.clear();
  out.swap(pending_);
}

}  // namespace eng
