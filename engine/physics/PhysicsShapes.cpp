// Bullet shapes built from a collider's fields and its transform's scale.
#include "engine/physics/PhysicsImpl.h"

namespace eng {

namespace {

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Clamps each half extent to at least 1e-4, so a zero or negative size still gives a solid box.
// The margin is a fifth of the thinnest half extent, capped at 0.04: a half extent of 0.1 gives
// 0.02, one of 1 gives 0.04.
std::unique_ptr<btBoxShape> MakeBox(Vector3 half) {
  half = glm::max(glm::abs(half), Vector3(1e-4f));
  auto box = std::make_unique<btBoxShape>(B(half));
  // The margin lies inside the box; keep it small for thin boxes.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace

// Returns the live shape stored under `id`, or makes and records one. The table holds weak
// pointers, so a shape lives only as long as some part holds it. `id` must cover everything `make`
// depends on, or colliders of different sizes would get the same shape.
template <class Make>
std::shared_ptr<btCollisionShape> PhysicsModule::Impl::Shared(const ShapeId& id, Make&& make) {
  std::weak_ptr<btCollisionShape>& slot = shapes[id];
  if (auto s = slot.lock()) return s;
  std::shared_ptr<btCollisionShape> s = make();
  slot = s;
  // The threshold doubles with what survived the last sweep: 100 entries left means the next one
  // comes at 264. The entry just added survives because `s` still holds it.
  if (shapes.size() >= 2 * shapesSwept + 64) {
    // Sizes that come and go (a collider resized every frame) leave no trail.
    std::erase_if(shapes, [](const auto& kv) { return kv.second.expired(); });
    shapesSwept = shapes.size();
  }
  return s;
}

// Compares the unscaled fields the shape was built from, plus the scale. Having a body counts too,
// since a mesh becomes a hull with one and a triangle mesh without.
bool PhysicsModule::Impl::SameShape(const ColliderSlot& cs, Vector3 scale) {
  const ShapeKey& k = cs.key;
  if (k.scale != scale || k.forBody != (cs.body != nullptr)) return false;
  switch (cs.type) {
    case 0: {
      auto* b = static_cast<const BoxCollider*>(cs.c);
      return k.center == b->center.get() && k.size == b->size.get();
    }
    case 1: {
      auto* s = static_cast<const SphereCollider*>(cs.c);
      return k.center == s->center.get() && k.radius == s->radius.get();
    }
    case 2: {
      auto* p = static_cast<const CapsuleCollider*>(cs.c);
      return k.center == p->center.get() && k.radius == p->radius.get() && k.height == p->height.get() &&
             k.direction == p->direction.get();
    }
    case 3: {
      auto* m = static_cast<const MeshCollider*>(cs.c);
      return k.boxes == m->boxes && k.vertices == m->vertices.size() && k.triangles == m->triangles.size();
    }
  }
  return true;
}

void PhysicsModule::Impl::BuildShape(ColliderSlot& cs) {
  // Bullet objects keep plain pointers to their shapes, so the object goes before the parts are
  // released.
  DropObject(cs);
  cs.rootShape.reset();
  cs.parts.clear();
  // Makes PartPoses compute again: a rebuild with the same number of parts and an unmoved
  // transform would otherwise keep the old poses.
  cs.partPosesVersion = 0;
  cs.mesh.reset();
  cs.meshVertices.clear();
  cs.meshIndices.clear();
  Vector3 scale = ScaleOf(*cs.c);
  ShapeKey k;
  k.scale = scale;
  k.forBody = cs.body != nullptr;
  // The returned reference points into `cs.parts` and holds only until the next add.
  auto add = [&](std::shared_ptr<btCollisionShape> s, Vector3 offset, Quaternion rot = Identity()) -> Part& {
    Part part;
    part.shape = std::move(s);
    part.local = Pose(offset, rot);
    cs.parts.push_back(std::move(part));
    return cs.parts.back();
  };
  auto addBox = [&](Vector3 half, Vector3 offset, Quaternion rot = Identity()) {
    // Clamped before the key is formed, so all sizes below the minimum share one entry.
    half = glm::max(glm::abs(half), Vector3(1e-4f));
    auto box = Shared({0, Bits(half.x), Bits(half.y), Bits(half.z)}, [&] { return MakeBox(half); });
    Vector3 h = G(static_cast<const btBoxShape&>(*box).getHalfExtentsWithMargin());
    Part& p = add(std::move(box), offset, rot);
    p.kind = Part::Box;
    p.half = h;
  };
  if (auto* b = dynamic_cast<const BoxCollider*>(cs.c)) {
    k.type = 0, k.center = b->center.get(), k.size = b->size.get();
    addBox(b->size.get() * scale * 0.5f, b->center.get() * scale);
  } else if (auto* s = dynamic_cast<const SphereCollider*>(cs.c)) {
    k.type = 1, k.center = s->center.get(), k.radius = s->radius.get();
    // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 with scale
    // (1, -3, 2) gives 1.5.
    float r = std::max(1e-4f, std::fabs(s->radius.get()) * MaxAbs(scale));
    Part& part = add(Shared({1, Bits(r), 0, 0}, [&] { return std::make_unique<btSphereShape>(r); }),
                     s->center.get() * scale);
    part.kind = Part::Sphere;
    part.radius = r;
  } else if (auto* p = dynamic_cast<const CapsuleCollider*>(cs.c)) {
    k.type = 2, k.center = p->center.get(), k.radius = p->radius.get(), k.height = p->height.get(),
    k.direction = p->direction.get();
    int axis = std::clamp(p->direction.get(), 0, 2);
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != axis) across = std::max(across, scale[i]);
    float r = std::max(1e-4f, std::fabs(p->radius.get()) * across);
    // The height includes both caps: height 2 and radius 0.5 at scale 2 give r = 2 * 0.5 = 1 and a
    // cylinder of 4 - 2 = 2. A height below the diameter leaves a plain sphere.
    float cyl = std::max(0.f, std::fabs(p->height.get()) * scale[axis] - 2.f * r);
    auto shape = Shared({std::uint32_t(2 + axis), Bits(r), Bits(cyl), 0}, [&]() -> std::unique_ptr<btCollisionShape> {
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 1) return std::make_unique<btCapsuleShape>(r, cyl);
      return std::make_unique<btCapsuleShapeZ>(r, cyl);
    });
    Part& part = add(std::move(shape), p->center.get() * scale);
    part.kind = Part::Capsule;
    part.radius = r;
    part.halfCylinder = cyl * 0.5f;
    part.axis = axis;
  } else if (auto* m = dynamic_cast<const MeshCollider*>(cs.c)) {
    k.type = 3, k.boxes = m->boxes, k.vertices = m->vertices.size(), k.triangles = m->triangles.size();
    for (auto& box : m->boxes) addBox(box.size * scale * 0.5f, box.center * scale, Euler(box.rotation));
    // Triangles with an index outside the vertex list are left out.
    const int nv = int(m->vertices.size());
    for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
      int a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
      cs.meshIndices.insert(cs.meshIndices.end(), {a, b, c});
    }
    if (!cs.meshIndices.empty()) {
      for (auto& v : m->vertices) {
        Vector3 s = v * scale;
        cs.meshVertices.insert(cs.meshVertices.end(), {s.x, s.y, s.z});
      }
      // On a body the mesh becomes its convex hull, which fills hollows; without one the triangles
      // are kept as they are.
      if (cs.body) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (int idx : cs.meshIndices)
          hull->addPoint(btVector3(cs.meshVertices[idx * 3], cs.meshVertices[idx * 3 + 1], cs.meshVertices[idx * 3 + 2]),
                         false);
        hull->recalcLocalAabb();
        hull->setMargin(0.f);
        add(std::move(hull), Vector3(0));
      } else {
        // The array points into `meshIndices` and `meshVertices` without copying, so neither may
        // change while it is in use.
        cs.mesh = std::make_unique<btTriangleIndexVertexArray>(
            int(cs.meshIndices.size() / 3), cs.meshIndices.data(), int(3 * sizeof(int)), nv,
            cs.meshVertices.data(), int(3 * sizeof(btScalar)));
        add(std::make_unique<btBvhTriangleMeshShape>(cs.mesh.get(), true), Vector3(0));
      }
    }
  }
  cs.key = std::move(k);
  cs.trigger = cs.c->isTrigger;
  cs.built = true;
  // One hull or triangle mesh sends the whole collider to Bullet's own cast; a collider with no
  // parts counts as exact and is never hit.
  cs.exact = std::all_of(cs.parts.begin(), cs.parts.end(), [](const Part& p) { return p.kind != Part::Other; });
}

}  // namespace eng
