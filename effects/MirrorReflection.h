#pragma once
// A live planar reflection on a flat surface (a wall mirror, a polished
// floor). Whenever a camera is about to draw the surface, the scene is drawn
// once more from that camera mirrored in the surface's plane into a texture,
// with the near plane tilted onto the mirror (an oblique frustum) so that
// nothing behind the mirror shows. The surface's "Mirror" material samples it
// through "_ProjMatrix".
//
// The mirror plane passes through the object's position; its normal is the
// object's up axis (a Plane primitive's visible side). Keep the mirror itself
// on layer 4: reflections never draw that layer. Give each mirror a material
// of its own: the texture and matrix are written on the shared material, and
// two mirrors sharing one would show the last one's reflection on both. Scale
// the surface alike along its own x and z: the projection undoes its scale
// relative to x.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class MirrorReflection : public eng::Component {
 public:
  bool m_DisablePixelLights = true;  // point lights off while the reflection draws
  int m_TextureSize = 256;           // side of the square reflection texture, pixels
  float m_ClipPlaneOffset = 0.07f;   // clip plane in front of the surface, along its normal
  float custom_scale = 1;            // the surface's world scale along x, set on each pass
  int m_ReflectLayers = -1;          // layers reflected; layer 4 never is
  float zFarPlane = 100;             // far clip of every reflection camera
  // One reflection camera per camera that has drawn the surface (weak both ways).
  std::vector<std::pair<eng::Ref<eng::Camera>, eng::Ref<eng::Camera>>> m_ReflectionCameras;
  std::shared_ptr<eng::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  // While any mirror's reflection draws, no mirror updates (mirrors seen in
  // mirrors keep their last texture): one flag for all.
  static bool s_InsideRendering;

  // The layer reflections always leave out (the mirrors' own).
  static constexpr int kMirrorLayer = 4;

  // Called by the renderer when a camera is about to draw this surface.
  void OnWillRenderObject();
  void OnDisable() override;

  // The reflection camera made for `cam`, or null.
  eng::Camera* ReflectionCameraFor(const eng::Camera& cam) const;

  // Reflection in the plane (a, b, c, d), a·x + b·y + c·z + d = 0 with a unit normal.
  static eng::Matrix4x4 CalculateReflectionMatrix(eng::Vector4 plane);
  // `projection` with its near plane replaced by the camera-space plane `clipPlane`.
  static eng::Matrix4x4 CalculateObliqueMatrix(eng::Matrix4x4 projection, eng::Vector4 clipPlane);
  // The plane through `pos` (moved m_ClipPlaneOffset along `normal`) in `cam`'s space;
  // `sideSign` 1 keeps the side the normal points to.
  eng::Vector4 CameraSpacePlane(const eng::Camera& cam, eng::Vector3 pos, eng::Vector3 normal, float sideSign) const;

 private:
  eng::Camera* CreateMirrorObjects(eng::Camera& cam);
  void UpdateCameraModes(const eng::Camera& src, eng::Camera* dst) const;
};
