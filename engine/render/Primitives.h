#pragma once
// The built-in shapes as triangle lists, made in code, centred on the origin:
// cube and sphere 1 across, cylinder and capsule 1 across and 2 tall, plane
// 10 x 10 facing up, quad 1 x 1 facing -z. A cube's six faces come one after
// the other, four vertices and six indices each (the renderer draws faces
// of a box apart).
#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace eng {

struct MeshData {
  struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;  // (0, 0) at the bottom left of a face
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from the front
};

// `segments` round the round shapes (24 by default); the latitude steps of
// spheres and capsules follow from it.
MeshData BuildPrimitive(PrimitiveType type, int segments = 24);

}  // namespace eng
