#pragma once
// Showing and hiding entries of the scene-filled object lists by index. A
// missing entry, or one whose object is gone, is left alone.
#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace lists {

using ObjectList = std::vector<eng::Ref<eng::GameObject>>;

inline void SetShown(const ObjectList& list, int index, bool shown) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  if (eng::GameObject* go = list[static_cast<std::size_t>(index)].get()) go->SetActive(shown);
}

inline void SetAllShown(const ObjectList& list, bool shown) {
  for (const auto& r : list)
    if (eng::GameObject* go = r.get()) go->SetActive(shown);
}

// Shows entry `shown` and hides the other entries of the list.
inline void ShowOnly(const ObjectList& list, int shown, int count) {
  SetShown(list, shown, true);
  for (int i = 0; i < count; ++i)
    if (i != shown) SetShown(list, i, false);
}

}  // namespace lists
