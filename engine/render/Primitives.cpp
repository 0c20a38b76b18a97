/*
 * Builds the vertex and index lists of the built-in shapes. Flat shapes are put together from
 * quads; round ones come from a profile that Lathe() turns about the y axis, with Disc() closing
 * the cylinder's ends. Each helper appends to the same MeshData and offsets its indices by the
 * vertex count it found, so shapes can be combined in one mesh. Vertices must be in place before
 * AddTriangle() is called, because it reads their positions and normals to settle the winding.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using V = MeshData::Vertex;

// Keeps every triangle wound the same way relative to its outward normal.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vector3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  // Only the sign of the dot product matters, so the sum needs no normalising.
  const Vector3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  // In this left-handed world a clockwise front face has glm::cross pointing
  // along the normal.
  if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// u and v are half sides: the quad's u = (0.5, 0, 0) and v = (0, 0.5, 0) span -0.5 to 0.5. Corners
// go round the face, so the second and fourth are the first one's neighbours; the renderer's
// splitting of box faces relies on that.
void AddQuad(MeshData& m, Vector3 centre, Vector3 u, Vector3 v, Vector3 normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({centre - u - v, normal, {0, 0}});
  m.vertices.push_back({centre + u - v, normal, {1, 0}});
  m.vertices.push_back({centre + u + v, normal, {1, 1}});
  m.vertices.push_back({centre - u + v, normal, {0, 1}});
  AddTriangle(m, base, base + 1, base + 2);
  AddTriangle(m, base, base + 2, base + 3);
}

// The order of the faces sets their bit numbers in the renderer's face masks. Each u points to the
// right as seen from outside, so textures are not mirrored.
void Cube(MeshData& m) {
  const float h = 0.5f;
  AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
}

// A surface of revolution around y: profile points (radius, y, normal in the
// radius-y plane), joined ring to ring.
void Lathe(MeshData& m, const std::vector<Vector3>& profile, const std::vector<Vector2>& normals, int segments) {
  // The z of a profile point is not a position: it is passed on as texture v.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r) {
    // The last vertex of a ring repeats the first one's position with u = 1, so the texture does
    // not run backwards across the seam; 24 segments make 25 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      const Vector3 p{profile[r].x * c, profile[r].y, profile[r].x * sn};
      Vector3 n{normals[r].x * c, normals[r].y, normals[r].x * sn};
      n = SafeNormalize(n);
      m.vertices.push_back({p, n, {static_cast<float>(s) / segments, profile[r].z}});
    }
  }
  const int stride = segments + 1;
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      // Skips bands whose two rings coincide. At a pole a ring shrinks to a point, so one triangle
      // of each cell has no area and is left out.
      if (glm::length(m.vertices[i0].position - m.vertices[i2].position) > 1e-6f ||
          glm::length(m.vertices[i1].position - m.vertices[i3].position) > 1e-6f) {
        if (glm::length(m.vertices[i0].position - m.vertices[i1].position) > 1e-6f) AddTriangle(m, i0, i1, i3);
        if (glm::length(m.vertices[i2].position - m.vertices[i3].position) > 1e-6f) AddTriangle(m, i0, i3, i2);
      }
    }
}

void Disc(MeshData& m, float y, float radius, float ny, int segments) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  // The discs have vertices of their own, with vertical normals, which keeps the cylinder's rim a
  // hard edge.
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                          {0, ny, 0},
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int s = 0; s < segments; ++s) AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Half a sphere's profile from the pole to the equator, raised by `lift`.
void Hemisphere(std::vector<Vector3>& profile, std::vector<Vector2>& normals, float radius, float lift, bool top,
                int steps, bool includeEquator) {
  // Latitude from -90 to 0 (bottom) or 0 to 90 (top).
  for (int i = 0; i <= steps; ++i) {
    const float f = static_cast<float>(i) / steps;
    const float lat = top ? f * Mathf::PI * 0.5f : (-1.f + f) * Mathf::PI * 0.5f;
    // Drops the equator point on request, so that two halves meeting at the same height do not
    // repeat a ring.
    if (!includeEquator && ((top && i == 0) || (!top && i == steps))) continue;
    profile.push_back({radius * std::cos(lat), lift + radius * std::sin(lat), 0});
    normals.push_back({std::cos(lat), std::sin(lat)});
  }
}

}  // namespace

MeshData BuildPrimitive(PrimitiveType type, int segments) {
  MeshData m;
  // At least 6, so that seg / 4 below is never 0, which Hemisphere() would divide by.
  const int seg = std::max(segments, 6);
  switch (type) {
    case PrimitiveType::Cube: Cube(m); break;
    case PrimitiveType::Quad: AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); break;
    case PrimitiveType::Plane: AddQuad(m, {0, 0, 0}, {5.f, 0, 0}, {0, 0, 5.f}, {0, 1, 0}); break;
    case PrimitiveType::Sphere: {
      std::vector<Vector3> p;
      std::vector<Vector2> n;
      // Bottom half first, then top, so the profile rises steadily. With 24 segments that is 9 + 8
      // = 17 rings.
      Hemisphere(p, n, 0.5f, 0.f, false, seg / 3, true);
      Hemisphere(p, n, 0.5f, 0.f, true, seg / 3, false);
      Lathe(m, p, n, seg);
      break;
    }
    case PrimitiveType::Capsule: {
      std::vector<Vector3> p;
      std::vector<Vector2> n;
      // Both equators are kept, at y = -0.5 and 0.5: the band between them becomes the straight
      // wall.
      Hemisphere(p, n, 0.5f, -0.5f, false, seg / 4, true);
      Hemisphere(p, n, 0.5f, 0.5f, true, seg / 4, true);
      Lathe(m, p, n, seg);
      break;
    }
    case PrimitiveType::Cylinder: {
      Lathe(m, {{0.5f, -1.f, 0.f}, {0.5f, 1.f, 1.f}}, {{1, 0}, {1, 0}}, seg);
      Disc(m, 1.f, 0.5f, 1.f, seg);
      Disc(m, -1.f, 0.5f, -1.f, seg);
      break;
    }
  }
  // Texture v along the profile for the lathed shapes.
  if (type == PrimitiveType::Sphere || type == PrimitiveType::Capsule) {
    // Half the shape's height, mapping y from -h..h to 0..1: a capsule point at y = 0.5 gets v =
    // 0.75.
    const float h = type == PrimitiveType::Sphere ? 0.5f : 1.f;
    for (auto& v : m.vertices) v.uv.y = (v.position.y + h) / (2 * h);
  }
  return m;
}

}  // namespace eng
