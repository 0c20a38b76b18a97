#pragma once
// A camera: what part of the scene is seen from its object and how it maps to
// the screen (or to its target texture). Camera space follows the OpenGL
// habit: the camera looks down its own -z, so worldToCameraMatrix flips z
// relative to the object's local space, and projectionMatrix maps to clip
// space with depth -1..1.
//
// Screen points are pixels with the origin at the bottom left; their z is the
// distance in front of the camera in world units. Viewport points are the
// same in 0..1 of the camera's rectangle.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace eng {

class RenderTexture;
class MeshRenderer;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // Defaults for a camera a scene leaves unset: a drone camera works a hand's
  // breadth from furniture (near 0.1) inside a house some 60 units across
  // (far 400); scenes with longer views set their own.
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 400;
  bool orthographic = false;
  float orthographicSize = 4;  // half the view height, world units
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  int cullingMask = -1;  // bit n: objects on layer n are drawn
  float depth = 0;       // cameras draw in rising depth order
  Rect rect{0, 0, 1, 1}; // part of the target, in 0..1, from the bottom left
  std::shared_ptr<RenderTexture> targetTexture;

  // Width over height; follows the target unless set.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_.reset(); }

  Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& m) { view_ = m; }
  void ResetWorldToCameraMatrix() { view_.reset(); }
  Matrix4x4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }
  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& m) { proj_ = m; }
  void ResetProjectionMatrix() { proj_.reset(); }

  // The part of the target this camera draws into, in pixels from the bottom left.
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point, in world space.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Whether a world-space sphere touches the view volume.
  bool SeesSphere(Vector3 centre, float radius) const;

  // Renders this camera now (also a disabled one), into its target texture or
  // the screen. Headless nothing is drawn, but the renderers it sees are still
  // told they are about to be rendered ("OnWillRenderObject").
  void Render();

  // The enabled camera tagged "MainCamera"; null when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
  // The camera rendering right now (inside Render or a renderer's
  // "OnWillRenderObject"); null outside rendering.
  static Camera* current();

  // The renderers this camera would draw now: enabled, on an active object
  // whose layer is in the culling mask, inside the view volume.
  std::vector<MeshRenderer*> VisibleRenderers() const;

 private:
  std::optional<float> aspect_;
  std::optional<Matrix4x4> view_;
  std::optional<Matrix4x4> proj_;
};

}  // namespace eng

DH_ENUM(eng::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");
