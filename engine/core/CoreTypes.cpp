// The engine's own component types, as scene files name them.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {
DH_COMPONENT(Transform) {}
}  // namespace eng

namespace eng::detail {
void RemapObjectRef(Ref<GameObject>& r, const RemapFn& fn) {
  if (GameObject* g = r.get()) r = Ref<GameObject>(fn(g));
}
}  // namespace eng::detail
