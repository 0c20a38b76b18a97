#include "effects/MirrorReflection.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skybox.h"

DH_COMPONENT(MirrorReflection) {
  t.field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights);
  t.field("m_TextureSize", &MirrorReflection::m_TextureSize);
  t.field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset);
  t.field("custom_scale", &MirrorReflection::custom_scale);
  t.field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
  t.field("zFarPlane", &MirrorReflection::zFarPlane);
  t.field("m_OldReflectionTextureSize", &MirrorReflection::m_OldReflectionTextureSize);
  t.method("OnWillRenderObject", &MirrorReflection::OnWillRenderObject);
}

bool MirrorReflection::s_InsideRendering = false;

namespace {

float Sgn(float v) { return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f); }

// Puts back what a reflection pass changes, also when the pass ends early.
struct PassState {
  bool restoreLights;
  int pixelLights;
  ~PassState() {
    eng::GL::SetInvertCulling(false);
    if (restoreLights) eng::QualitySettings::SetPixelLightCount(pixelLights);
    MirrorReflection::s_InsideRendering = false;
  }
};

}  // namespace

void MirrorReflection::OnWillRenderObject() {
  auto* rend = GetComponent<eng::MeshRenderer>();
  if (!enabled() || !rend || !rend->sharedMaterial() || !rend->enabled()) return;
  eng::Camera* cam = eng::Camera::current();
  if (!cam) return;
  // A reflection camera is drawing this or another mirror.
  if (s_InsideRendering) return;
  s_InsideRendering = true;
  PassState restore{m_DisablePixelLights, eng::QualitySettings::pixelLightCount()};

  eng::Camera* reflectionCamera = CreateMirrorObjects(*cam);
  // The pass expects a main camera; without one the camera keeps its own far plane.
  if (eng::Camera* main = eng::Camera::main()) cam->farClipPlane = main->farClipPlane;

  const eng::Transform& surface = transform();
  const eng::Vector3 pos = surface.position();
  const eng::Vector3 normal = surface.up();

  if (m_DisablePixelLights) eng::QualitySettings::SetPixelLightCount(0);
  UpdateCameraModes(*cam, reflectionCamera);

  // The camera reflected in the plane a little in front of the surface.
  const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
  const eng::Vector4 reflectionPlane(normal.x, normal.y, normal.z, d);
  const eng::Matrix4x4 reflection = CalculateReflectionMatrix(reflectionPlane);
  const eng::Vector3 oldpos = cam->transform().position();
  const eng::Vector3 newpos(reflection * eng::Vector4(oldpos, 1.f));
  reflectionCamera->SetWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

  // Its near plane on the mirror: nothing behind the mirror is drawn.
  const eng::Vector4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.f);
  reflectionCamera->SetProjectionMatrix(CalculateObliqueMatrix(cam->projectionMatrix(), clipPlane));

  reflectionCamera->cullingMask = m_ReflectLayers & ~(1 << kMirrorLayer);
  reflectionCamera->targetTexture = m_ReflectionTexture;
  // A mirrored view turns every triangle's winding round.
  eng::GL::SetInvertCulling(true);
  eng::Transform& rt = reflectionCamera->transform();
  rt.SetPosition(newpos);
  const eng::Vector3 euler = cam->transform().eulerAngles();
  rt.SetEulerAngles({0, euler.y, euler.z});
  reflectionCamera->Render();
  rt.SetPosition(oldpos);
  eng::GL::SetInvertCulling(false);

  eng::Material* material = rend->sharedMaterial();
  if (material->HasProperty("_ReflectionTex")) material->SetTexture("_ReflectionTex", m_ReflectionTexture);

  // From the surface's own corners to the reflection texture: the camera's
  // clip space mapped onto 0..1.
  const eng::Vector3 s = surface.lossyScale();
  custom_scale = s.x;
  const eng::Matrix4x4 toTexture =
      glm::scale(glm::translate(eng::Matrix4x4(1.f), eng::Vector3(0.5f)), eng::Vector3(0.5f));
  eng::Matrix4x4 m = surface.localToWorldMatrix() *
                     glm::scale(eng::Matrix4x4(1.f), eng::Vector3(custom_scale / s.x, custom_scale / s.y,
                                                                  custom_scale / s.z));
  m = toTexture * cam->projectionMatrix() * cam->worldToCameraMatrix() * m;
  material->SetMatrix("_ProjMatrix", m);
  // The pixel lights, the winding and the guard go back as `restore` ends.
}

eng::Camera* MirrorReflection::CreateMirrorObjects(eng::Camera& cam) {
  if (!m_ReflectionTexture || m_TextureSize != m_OldReflectionTextureSize) {
    if (m_ReflectionTexture) m_ReflectionTexture->Destroy();
    m_ReflectionTexture = std::make_shared<eng::RenderTexture>(m_TextureSize, m_TextureSize, 16);
    m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(GetInstanceID());
    m_ReflectionTexture->isPowerOfTwo = true;
    m_OldReflectionTextureSize = m_TextureSize;
  }

  eng::World& world = *gameObject().world();
  for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
    eng::Camera* key = it->first.get();
    if (!key) {
      // Its camera is gone: so goes the reflection camera made for it.
      if (eng::Camera* orphan = it->second.get()) world.Destroy(&orphan->gameObject());
      it = m_ReflectionCameras.erase(it);
      continue;
    }
    if (key == &cam) {
      if (eng::Camera* found = it->second.get()) return found;
      it = m_ReflectionCameras.erase(it);  // destroyed from outside: made anew below
      continue;
    }
    ++it;
  }

  eng::GameObject* go = world.CreateObject("Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                                           std::to_string(cam.GetInstanceID()));
  auto* reflectionCamera = go->AddComponent<eng::Camera>();
  go->AddComponent<eng::Skybox>();
  // Drawn only by this component, never by the renderer's own camera loop.
  reflectionCamera->SetEnabled(false);
  go->transform().SetPosition(transform().position());
  go->transform().SetRotation(transform().rotation());
  go->AddComponent<eng::FlareLayer>();
  m_ReflectionCameras.emplace_back(eng::Ref<eng::Camera>(&cam), eng::Ref<eng::Camera>(reflectionCamera));
  return reflectionCamera;
}

void MirrorReflection::UpdateCameraModes(const eng::Camera& src, eng::Camera* dst) const {
  if (!dst) return;
  dst->clearFlags = src.clearFlags;
  dst->backgroundColor = src.backgroundColor;
  if (src.clearFlags == eng::CameraClearFlags::Skybox) {
    auto* sky = src.GetComponent<eng::Skybox>();
    auto* mysky = dst->GetComponent<eng::Skybox>();
    if (mysky) {
      if (!sky || !sky->material) {
        mysky->SetEnabled(false);
      } else {
        mysky->SetEnabled(true);
        mysky->material = sky->material;
      }
    }
  }
  // The mirror's own far plane, not the camera's.
  dst->farClipPlane = zFarPlane;
  dst->nearClipPlane = src.nearClipPlane;
  dst->orthographic = src.orthographic;
  dst->fieldOfView = src.fieldOfView;
  dst->SetAspect(src.aspect());
  dst->orthographicSize = src.orthographicSize;
}

void MirrorReflection::OnDisable() {
  if (m_ReflectionTexture) {
    m_ReflectionTexture->Destroy();
    m_ReflectionTexture.reset();
  }
  // Out of the scene at once; freed at the end of the frame, since this may
  // run while the world is itself destroying objects (a scene load).
  for (auto& [cam, reflectionCamera] : m_ReflectionCameras)
    if (eng::Camera* rc = reflectionCamera.get()) {
      rc->gameObject().SetActive(false);
      if (eng::World* w = rc->gameObject().world()) w->Destroy(&rc->gameObject());
    }
  m_ReflectionCameras.clear();
}

eng::Camera* MirrorReflection::ReflectionCameraFor(const eng::Camera& cam) const {
  for (const auto& [key, reflectionCamera] : m_ReflectionCameras)
    if (key.get() == &cam) return reflectionCamera.get();
  return nullptr;
}

eng::Matrix4x4 MirrorReflection::CalculateReflectionMatrix(eng::Vector4 p) {
  // glm indexes [column][row].
  eng::Matrix4x4 r(1.f);
  r[0][0] = 1 - 2 * p.x * p.x;
  r[1][0] = -2 * p.x * p.y;
  r[2][0] = -2 * p.x * p.z;
  r[3][0] = -2 * p.x * p.w;

  r[0][1] = -2 * p.y * p.x;
  r[1][1] = 1 - 2 * p.y * p.y;
  r[2][1] = -2 * p.y * p.z;
  r[3][1] = -2 * p.y * p.w;

  r[0][2] = -2 * p.z * p.x;
  r[1][2] = -2 * p.z * p.y;
  r[2][2] = 1 - 2 * p.z * p.z;
  r[3][2] = -2 * p.z * p.w;

  r[0][3] = 0;
  r[1][3] = 0;
  r[2][3] = 0;
  r[3][3] = 1;
  return r;
}

eng::Matrix4x4 MirrorReflection::CalculateObliqueMatrix(eng::Matrix4x4 projection, eng::Vector4 clipPlane) {
  // The far corner of the view volume opposite the plane, in camera space.
  const eng::Vector4 q = glm::inverse(projection) * eng::Vector4(Sgn(clipPlane.x), Sgn(clipPlane.y), 1.f, 1.f);
  const eng::Vector4 c = clipPlane * (2.f / glm::dot(clipPlane, q));
  // The third row becomes the plane minus the fourth row.
  for (int col = 0; col < 4; ++col) projection[col][2] = c[col] - projection[col][3];
  return projection;
}

eng::Vector4 MirrorReflection::CameraSpacePlane(const eng::Camera& cam, eng::Vector3 pos, eng::Vector3 normal,
                                                float sideSign) const {
  const eng::Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
  const eng::Matrix4x4 m = cam.worldToCameraMatrix();
  const eng::Vector3 cpos(m * eng::Vector4(offsetPos, 1.f));
  const eng::Vector3 cnormal = glm::normalize(eng::Vector3(m * eng::Vector4(normal, 0.f))) * sideSign;
  return {cnormal.x, cnormal.y, cnormal.z, -glm::dot(cpos, cnormal)};
}
