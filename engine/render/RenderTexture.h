#pragma once
// An off-screen colour and depth target that a camera can render into and a
// material can sample. Plain data headless; the GL objects appear the first
// time a renderer draws into it or binds it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  std::string name;
  bool isPowerOfTwo = false;

  // Frees the GPU side at once; the next render creates it again.
  void Release();
  bool IsCreated() const { return fbo_ != 0; }
  // Frees the GPU side for good: materials still holding it draw as if they
  // had no texture, and cameras aimed at it draw nothing.
  void Destroy();
  bool destroyed() const { return destroyed_; }
  // Every render texture of the program frees its GPU side (the GL context is
  // going away; a later one makes them anew).
  static void ReleaseAll();

  // RGBA8 rows, bottom row first, of what was last rendered into it; empty
  // without a GL context or before anything was rendered.
  std::vector<std::uint8_t> ReadPixels() const;

  // Renderer side (GL names; 0 while not created).
  unsigned fbo() const { return fbo_; }
  unsigned colorTexture() const { return color_; }
  // Creates the GL objects if needed; false without a GL context.
  bool EnsureCreated();

 private:
  int width_, height_, depth_;
  bool destroyed_ = false;
  unsigned fbo_ = 0, color_ = 0, depthRb_ = 0;
};

}  // namespace eng
