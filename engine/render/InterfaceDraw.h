#pragma once
// Draws Dear ImGui's draw lists (the interface pass) with OpenGL 3.3 as the
// library's own OpenGL back end does, but cheaper where a software
// rasteriser pays for every pixel: large triangles of one flat colour
// (panels, bars: the font atlas's white texel) skip the texture fetch, and
// those that are opaque skip the blend too. Triangles keep their order and
// each is shaded to the same colour, so the picture is the same.
#include <memory>

struct ImDrawData;

namespace eng {

class InterfaceDraw {
 public:
  InterfaceDraw();
  ~InterfaceDraw();
  InterfaceDraw(const InterfaceDraw&) = delete;
  InterfaceDraw& operator=(const InterfaceDraw&) = delete;

  // Builds the programs and buffers in the current context; false (and a
  // log line) if they cannot be built.
  bool Init();
  // Frees them; the context must still be current.
  void Shutdown();
  // Draws `data` over the bound framebuffer, fbWidth x fbHeight pixels.
  // Leaves blending and scissoring off and no program or vertex array bound.
  void Draw(const ImDrawData& data, int fbWidth, int fbHeight);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
