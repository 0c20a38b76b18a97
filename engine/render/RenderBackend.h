#pragma once
// Between the headless scene side of rendering (cameras, culling, the
// "about to render" notice) and the GL renderer that draws. Only files of
// engine/render include this.
#include <vector>

namespace eng {

class Camera;
class MeshRenderer;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws what `cam` sees into its target (texture or the current framebuffer).
  virtual void DrawCamera(Camera& cam, const std::vector<MeshRenderer*>& visible) = 0;
};

namespace render_detail {
// The drawing side while a GL context exists; null headless.
RenderBackend* backend();
void SetBackend(RenderBackend* b);
// A GL context is current on this thread (GL objects may be made and freed).
bool glAvailable();
void SetGlAvailable(bool on);
}  // namespace render_detail

}  // namespace eng
