/*
 * Holds the GL side of an off-screen target: a colour texture and an optional depth buffer under
 * one framebuffer. Nothing is allocated until EnsureCreated, and a non-zero fbo_ marks the objects
 * as present. Release zeroes the names so that EnsureCreated can build them again, while Destroy
 * also blocks that. Each constructed texture joins one shared set, which ReleaseAll walks.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <unordered_set>

#include "engine/render/RenderBackend.h"

namespace eng {

namespace {
// Every live render texture, so that a context going away can free them all.
std::unordered_set<RenderTexture*>& Live() {
  static std::unordered_set<RenderTexture*> live;
  return live;
}
}  // namespace

// A width or height below 1 is raised to 1, so 0 x -5 becomes 1 x 1.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(depthBits) {
  Live().insert(this);
}

RenderTexture::~RenderTexture() {
  Release();
  Live().erase(this);
}

void RenderTexture::Destroy() {
  Release();
  destroyed_ = true;
}

void RenderTexture::ReleaseAll() {
  for (RenderTexture* t : Live()) t->Release();
}

void RenderTexture::Release() {
  // Without a context the GL objects went with it.
  if (render_detail::glAvailable()) {
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (color_) glDeleteTextures(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
  }
  // Zeroed even without a context, since stale names would make EnsureCreated return early.
  fbo_ = color_ = depthRb_ = 0;
}

bool RenderTexture::EnsureCreated() {
  if (fbo_) return true;
  if (destroyed_ || !render_detail::glAvailable()) return false;
  // The caller's framebuffer and texture bindings are put back below, so creating a target between
  // draws does not redirect them.
  GLint prevFbo = 0, prevTex = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);

  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depth_ > 0) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    // Depths 1 to 16 get 16 bits and anything above gets 24, so asking for 32 gives 24.
    glRenderbufferStorage(GL_RENDERBUFFER, depth_ <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width_,
                          height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
  if (!complete) {
    // Clears fbo_ too, or the next call would take the incomplete target for a finished one.
    Release();
    return false;
  }
  return true;
}

std::vector<std::uint8_t> RenderTexture::ReadPixels() const {
  if (!fbo_ || !render_detail::glAvailable()) return {};
  // Four bytes a pixel, so 4 x 2 needs 32.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * height_ * 4);
  GLint prevFbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFbo));
  return px;
}

}  // namespace eng
