#pragma once
// Furniture collision: a triangle mesh and/or a set of boxes, in the object's
// local space. The triangles collide as an exact surface only while the
// collider is static; on a rigid body they collide as their convex hull.
// Changing vertices, triangles or boxes after the collider entered the world
// takes effect at the next physics step.
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/physics/Collider.h"

namespace eng {

struct ColliderBox {
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  Vector3 rotation{0, 0, 0};  // Euler degrees
  bool operator==(const ColliderBox&) const = default;
};

class MeshCollider final : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::vector<ColliderBox> boxes;
};

// Scene files write a box as {center: [x, y, z], size: [x, y, z], rotation: [x, y, z]};
// every key is optional.
template <>
struct FieldCodec<ColliderBox> {
  static void Read(const YAML::Node& n, ColliderBox& out, LoadContext& ctx);
  static void Remap(ColliderBox&, const RemapFn&) {}
};

}  // namespace eng
