#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Structure.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace eng {

DH_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("depth", &Camera::depth);
  t.field("rect", &Camera::rect);
  t.method("Render", &Camera::Render);
}

namespace {
// Innermost last: a camera may render another from inside its own render
// (a mirror's reflection camera).
std::vector<Camera*> g_rendering;
}  // namespace

Rect Camera::pixelRect() const {
  float w, h;
  if (targetTexture) {
    w = static_cast<float>(targetTexture->width());
    h = static_cast<float>(targetTexture->height());
  } else {
    w = static_cast<float>(Screen::width());
    h = static_cast<float>(Screen::height());
  }
  const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
  const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
  return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (view_) return *view_;
  const Transform& t = transform();
  // Rotation and position only: a camera's scale never distorts its view.
  Matrix4x4 m = glm::mat4_cast(glm::inverse(t.rotation()));
  m = glm::translate(m, -t.position());
  return glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1)) * m;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (proj_) return *proj_;
  const float a = aspect();
  if (orthographic)
    return glm::orthoRH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  return glm::perspectiveRH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Matrix4x4 v = worldToCameraMatrix();
  const Vector4 viewPos = v * Vector4(world, 1.f);
  const Vector4 clip = projectionMatrix() * viewPos;
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, -viewPos.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  const Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 sp) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (sp.x - r.x) / r.width : 0.f, r.height > 0 ? (sp.y - r.y) / r.height : 0.f, sp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

namespace {
// The points of the near and far planes behind a viewport point, in camera space.
void NearFar(const Matrix4x4& proj, Vector3 vp, Vector3& nearP, Vector3& farP) {
  const Matrix4x4 inv = glm::inverse(proj);
  const float x = vp.x * 2.f - 1.f, y = vp.y * 2.f - 1.f;
  Vector4 n = inv * Vector4(x, y, -1.f, 1.f);
  Vector4 f = inv * Vector4(x, y, 1.f, 1.f);
  nearP = Vector3(n) / n.w;
  farP = Vector3(f) / f.w;
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  Vector3 n, f;
  NearFar(projectionMatrix(), vp, n, f);
  // The point on the line through both planes whose depth is vp.z.
  const float dz = f.z - n.z;
  const float t = std::fabs(dz) > 1e-12f ? (-vp.z - n.z) / dz : 0.f;
  const Vector3 camPoint = n + (f - n) * t;
  return Vector3(cameraToWorldMatrix() * Vector4(camPoint, 1.f));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 sp) const { return ViewportToWorldPoint(ScreenToViewportPoint(sp)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
  Vector3 n, f;
  NearFar(projectionMatrix(), vp, n, f);
  const Matrix4x4 toWorld = cameraToWorldMatrix();
  const Vector3 wn(toWorld * Vector4(n, 1.f));
  const Vector3 wf(toWorld * Vector4(f, 1.f));
  return Ray(wn, wf - wn);
}

Ray Camera::ScreenPointToRay(Vector3 sp) const { return ViewportPointToRay(ScreenToViewportPoint(sp)); }

bool Camera::SeesSphere(Vector3 c, float radius) const {
  const Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
  const glm::mat4 t = glm::transpose(m);  // rows of m as columns of t
  const Vector4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (const Vector4& p : planes) {
    const float len = glm::length(Vector3(p));
    if (len < 1e-12f) continue;
    if ((glm::dot(Vector3(p), c) + p.w) / len < -radius) return false;
  }
  return true;
}

std::vector<MeshRenderer*> Camera::VisibleRenderers() const {
  std::vector<MeshRenderer*> out;
  if (!Engine::exists()) return out;
  for (MeshRenderer* r : Engine::current().world().FindObjectsOfType<MeshRenderer>()) {
    const int layer = r->gameObject().layer();
    if (layer < 0 || layer > 31 || !(cullingMask & (1 << layer))) continue;
    Vector3 c;
    float radius;
    r->WorldBoundingSphere(c, radius);
    if (!SeesSphere(c, radius)) continue;
    out.push_back(r);
  }
  return out;
}

void Camera::Render() {
  g_rendering.push_back(this);
  struct Pop {
    ~Pop() { g_rendering.pop_back(); }
  } pop;

  auto visible = VisibleRenderers();
  // Scripts may render other cameras from here (reflections), before this
  // camera draws anything.
  for (MeshRenderer* r : visible) {
    r->visible_ = true;
    GameObject& go = r->gameObject();
    auto comps = go.components();  // a handler may add components
    for (auto& c : comps) {
      if (c->IsDestroyed() || !c->enabled()) continue;
      const TypeInfo* ti = c->typeInfo();
      if (ti && ti->FindMethod("OnWillRenderObject")) c->CallMethod("OnWillRenderObject");
    }
  }
  // A handler may have destroyed or hidden a renderer.
  std::erase_if(visible, [](MeshRenderer* r) {
    return r->IsDestroyed() || r->gameObject().IsDestroyed() || !r->isActiveAndEnabled();
  });
  if (auto* b = render_detail::backend()) b->DrawCamera(*this, visible);
}

Camera* Camera::current() { return g_rendering.empty() ? nullptr : g_rendering.back(); }

std::vector<Camera*> Camera::allCameras() {
  if (!Engine::exists()) return {};
  return Engine::current().world().FindObjectsOfType<Camera>();
}

// Asked for many times a frame (every mover, every follow camera): the answer
// is kept until the scene's shape changes, which a camera enabled, shown,
// hidden, made, destroyed or retagged does. It is then taken again from the
// objects tagged "MainCamera" alone, in creation order, each one's cameras in
// its own order: the first of allCameras() that carries the tag, without a
// walk of the whole scene for the many changes that touch no camera.
Camera* Camera::main() {
  static std::uint64_t seen = 0;
  static Camera* found = nullptr;
  if (seen == structure::stamp) return found;
  found = nullptr;
  if (Engine::exists())
    for (GameObject* go : Engine::current().world().FindGameObjectsWithTag("MainCamera")) {
      for (auto& c : go->components())
        if (!c->IsDestroyed())
          if (auto* cam = detail::ComponentAs<Camera>(c.get()); cam && cam->enabled()) {
            found = cam;
            break;
          }
      if (found) break;
    }
  seen = structure::stamp;
  return found;
}

}  // namespace eng
