/*
 * Two helpers without state, one moving a named object, the other formatting a float.
 */
#include "menu/PreviewMove.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace preview {

void MoveUp(std::string_view name, float distance) {
  if (eng::GameObject* go = eng::Find(name)) go->transform().Translate(eng::Vector3(0, distance, 0), eng::Space::Self);
}

std::string FloatText(float v) {
  char buf[32];
  // The shortest form of any float fits in 32 characters, so the error code is not checked.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace preview
