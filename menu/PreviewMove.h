#pragma once
// Shared by the store's preview controls: nudging a preview model, found by
// name when it is needed, along its own up axis; and the log text of a value.
#include <string>
#include <string_view>

namespace preview {
// Moves the first shown object called `name` by `distance` along its own up
// axis; nothing when there is none.
void MoveUp(std::string_view name, float distance);
// A float as the log shows it: the shortest text that reads back the same ("1", "0.99").
std::string FloatText(float v);
}  // namespace preview
