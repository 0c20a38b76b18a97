#pragma once
// Slides a material's texture across its surface at a constant rate: running
// water, a moving belt. The offset is never wrapped; the texture repeats.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

class scrollUv : public eng::Component {
 public:
  eng::Vector2 uvAnimationRate{1, 0};  // texture units per second
  std::string textureName = "_MainTex";
  eng::Asset<eng::Material> mat;  // without one, the own renderer's instance is used
  eng::Vector2 uvOffset{0, 0};

  void Start() override;
  void LateUpdate() override;

  // The material that slides, or null when there is none.
  eng::Material* material() const;

 private:
  eng::Ref<eng::MeshRenderer> renderer_;
};
