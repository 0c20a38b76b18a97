/*
 * Decides which material and colour a renderer shows, and measures the space its shape takes up.
 * The colour comes from the private instance if there is one, else from the shared material, else
 * from the plain colour field. material() creates the instance on first use and
 * SetSharedMaterial() drops it, so the order of those calls decides what is drawn.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace eng {

DH_COMPONENT(MeshRenderer) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("material", &MeshRenderer::sharedMaterialAsset);
  t.field("color", &MeshRenderer::color);
  t.field("castShadows", &MeshRenderer::castShadows);
}

// visible_ is not carried over: a copy starts out false.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh(o.mesh),
      sharedMaterialAsset(o.sharedMaterialAsset),
      color(o.color),
      castShadows(o.castShadows),
      instance_(o.instance_ ? std::make_shared<Material>(*o.instance_) : nullptr) {}

Material* MeshRenderer::sharedMaterial() const { return sharedMaterialAsset.get(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  // The name is read before the move below empties m.
  sharedMaterialAsset.name = m ? m->name : std::string();
  sharedMaterialAsset.ptr = std::move(m);
  instance_.reset();
}

Material* MeshRenderer::material() {
  if (!instance_) {
    if (auto* shared = sharedMaterial()) {
      instance_ = std::make_shared<Material>(*shared);
      instance_->name = shared->name + " (Instance)";
    } else {
      instance_ = std::make_shared<Material>("Lit");
      // From here on drawnColor() reads the instance, so later writes to the color field no longer
      // show.
      instance_->SetColor(color);
      instance_->name = "Default (Instance)";
    }
  }
  return instance_.get();
}

const Material* MeshRenderer::drawnMaterial() const {
  if (instance_) return instance_.get();
  return sharedMaterial();
}

Color MeshRenderer::drawnColor() const {
  if (auto* m = drawnMaterial()) return m->color();
  return color;
}

// These must match the sizes BuildPrimitive() gives its meshes.
Vector3 MeshRenderer::LocalHalfExtents(PrimitiveType p) {
  switch (p) {
    case PrimitiveType::Cube:
    case PrimitiveType::Sphere: return {0.5f, 0.5f, 0.5f};
    case PrimitiveType::Cylinder:
    case PrimitiveType::Capsule: return {0.5f, 1.f, 0.5f};
    case PrimitiveType::Plane: return {5.f, 0.f, 5.f};
    case PrimitiveType::Quad: return {0.5f, 0.5f, 0.f};
  }
  return {0.5f, 0.5f, 0.5f};
}

void MeshRenderer::WorldBoundingSphere(Vector3& centre, float& radius) const {
  const Transform& t = transform();
  centre = t.position();
  // Distance to a corner of the scaled box: a cube scaled (2, 1, 1) gives |(1, 0.5, 0.5)|, about
  // 1.22.
  radius = glm::length(LocalHalfExtents(mesh) * glm::abs(t.lossyScale()));
}

}  // namespace eng
