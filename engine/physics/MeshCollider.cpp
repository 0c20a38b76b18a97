/*
 * Reads a mesh collider's boxes from YAML and registers its vertices, triangles and boxes as
 * fields.
 */
#include "engine/physics/MeshCollider.h"

#include <yaml-cpp/yaml.h>

#include "engine/core/Registry.h"

namespace eng {

void FieldCodec<ColliderBox>::Read(const YAML::Node& n, ColliderBox& out, LoadContext& ctx) {
  if (!n.IsMap()) ctx.Fail(n, "expected a box {center, size, rotation}, found " + detail::Describe(n));
  // Starts from the defaults, so a key left out does not keep what out held before.
  out = ColliderBox{};
  for (auto kv : n) {
    const std::string key = kv.first.Scalar();
    // An unknown key is an error, so a misspelt "centre" is reported and not ignored.
    if (key == "center") FieldCodec<Vector3>::Read(kv.second, out.center, ctx);
    else if (key == "size") FieldCodec<Vector3>::Read(kv.second, out.size, ctx);
    else if (key == "rotation") FieldCodec<Vector3>::Read(kv.second, out.rotation, ctx);
    else ctx.Fail(kv.first, "a box has no '" + key + "' (center, size, rotation)");
  }
}

}  // namespace eng

using eng::MeshCollider;
DH_COMPONENT(MeshCollider) {
  t.base<eng::Collider>();
  t.field("vertices", &MeshCollider::vertices);
  t.field("triangles", &MeshCollider::triangles);
  t.field("boxes", &MeshCollider::boxes);
}
