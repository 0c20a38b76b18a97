#include "effects/scrollUv.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

DH_COMPONENT(scrollUv) {
  t.field("uvAnimationRate", &scrollUv::uvAnimationRate);
  t.field("textureName", &scrollUv::textureName);
  t.field("mat", &scrollUv::mat);
  t.field("uvOffset", &scrollUv::uvOffset);
}

void scrollUv::Start() {
  // The renderer's own instance: other objects sharing the material keep still.
  if (!mat) renderer_ = eng::Ref<eng::MeshRenderer>(GetComponent<eng::MeshRenderer>());
}

eng::Material* scrollUv::material() const {
  if (mat) return mat.get();
  eng::MeshRenderer* r = renderer_.get();
  return r ? r->material() : nullptr;
}

// Late, so the offset drawn is the one of this frame's end.
void scrollUv::LateUpdate() {
  uvOffset += uvAnimationRate * eng::Time::deltaTime();
  if (eng::Material* m = material()) m->SetTextureOffset(textureName, uvOffset);
}
