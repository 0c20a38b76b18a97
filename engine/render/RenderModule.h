#pragma once
// The renderer as a module of the engine. Headless it draws nothing (cameras
// still answer their math and still notify "OnWillRenderObject" when asked to
// Render). Once a window or an off-screen context has a GL 3.3 context
// current, AttachContext starts the GL side: at the Render phase every
// enabled camera draws, in rising depth (cameras with a target texture
// first), into the screen image, then the interface draws over it.
//
// The screen image is an off-screen buffer of Screen::width() x height(); the
// window copies it to itself (Present) and screenshots read it back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"

namespace eng {

class RenderTexture;
class DebugLinePass;
struct Picture;

class RenderModule : public Module {
 public:
  explicit RenderModule(Engine& engine);
  ~RenderModule() override;

  // A GL 3.3 core context is current: start drawing. False (and a log line)
  // when the context cannot run the renderer.
  bool AttachContext();
  // Before the context goes away: frees every GL object.
  void DetachContext();
  bool hasContext() const;

  // Drawn over the scene at the end of each rendered frame (the window's
  // immediate-mode pass); runs with the screen image bound.
  void SetInterfacePass(std::function<void()> pass) { interfacePass_ = std::move(pass); }

  // Draws the cameras and the interface into the screen image now.
  void RenderFrame();
  // Copies the screen image to framebuffer `fbo` of the given size.
  void Present(unsigned fbo, int width, int height);
  // RGBA rows of the last rendered screen image, top row first.
  bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // Renders one frame's worth of state into a PNG (see ReadScreen).
  bool SaveScreenshot(const std::filesystem::path& file);

  // GL texture name of a picture, uploaded on first use (0 without a context).
  std::uintptr_t TextureOf(const Picture& picture);

  // Waits until the GPU has finished every command given so far.
  void Finish();

  // Frames drawn with a GL context.
  int framesDrawn() const { return framesDrawn_; }

  // Development lines (Debug::DrawLine, DrawRay) drawn over the last rendered
  // frame, as the main camera sees them. Collected and drawn only in a
  // development run (EngineOptions::development) with a context.
  const std::vector<DebugLine>& debugLines() const { return debugLines_; }

  bool UsesPhase(Phase p) const override { return p == Phase::Render; }
  void OnPhase(Phase p) override;
  void OnQuit() override;

 private:
  class Gpu;
  Engine& engine_;
  std::unique_ptr<Gpu> gl_;
  std::function<void()> interfacePass_;
  int framesDrawn_ = 0;
  std::unique_ptr<DebugLinePass> debugPass_;
  std::vector<DebugLine> debugLines_;
};

RenderModule* InstallRender(Engine& engine);

// Writes RGBA rows (top row first) as a PNG; false if it cannot be written.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace eng
