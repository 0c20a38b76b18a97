#pragma once
// Draws one of the built-in primitive shapes with a material (or a plain
// colour) at its object's transform. Cameras skip it when its object's layer
// is not in their culling mask.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Content.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace eng {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Plane, Quad };

class Camera;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  // A copy keeps the shared material and gets its own copy of any instance.
  MeshRenderer(const MeshRenderer& o);

  PrimitiveType mesh = PrimitiveType::Cube;
  Asset<Material> sharedMaterialAsset;  // "material" in a scene file
  Color color{1, 1, 1, 1};              // used when there is no material
  bool castShadows = true;              // shadows from a directional light that has them on

  // The material shared with every renderer that uses the same content; null
  // when the renderer only has a colour.
  Material* sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy, made on first use (from the shared material, or
  // from the colour); changes to it touch no other renderer.
  Material* material();
  bool hasInstance() const { return static_cast<bool>(instance_); }
  // The material that draws: the instance if there is one, else the shared one.
  const Material* drawnMaterial() const;
  Color drawnColor() const;

  // Local-space bounds of the primitive, and its world-space bounding sphere.
  static Vector3 LocalHalfExtents(PrimitiveType p);
  void WorldBoundingSphere(Vector3& centre, float& radius) const;

  // Set while a camera renders this frame, for scripts that ask.
  bool isVisible() const { return visible_; }

 private:
  friend class Camera;
  friend class RenderModule;
  std::shared_ptr<Material> instance_;
  bool visible_ = false;
};

}  // namespace eng

DH_ENUM(eng::PrimitiveType, "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad");
