// Development lines: in a development run with a GL context they are drawn
// over the scene in the frame they were given (the renderer's list holds them
// and the pixels show them), and gone the frame after; without development
// nothing is kept or drawn.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "Xvfb.h"
#include "engine/core/DebugLines.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define DH_SYSTEM_ALLOCATIONS_BEGIN() __lsan_disable()
#define DH_SYSTEM_ALLOCATIONS_END() __lsan_enable()
#else
#define DH_SYSTEM_ALLOCATIONS_BEGIN()
#define DH_SYSTEM_ALLOCATIONS_END()
#endif

using namespace eng;

namespace {

constexpr int kW = 128, kH = 96;

struct DebugLinesTest : ::testing::Test {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Window> window;
  RenderModule* render = nullptr;
  bool paused = false;

  // An engine drawing into a hidden window; `development` as --dev sets it.
  bool Start(bool development) {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) {
      skip = why;
      return false;
    }
    DH_SYSTEM_ALLOCATIONS_BEGIN();
    paused = true;
    EngineOptions o;
    o.seed = 1;
    o.development = development;
    engine = std::make_unique<Engine>(o);
    std::string error;
    WindowOptions w;
    w.width = kW;
    w.height = kH;
    w.hidden = true;
    window = Window::Open(w, &error);
    EXPECT_TRUE(window) << error;
    if (!window) return false;
    render = InstallRender(*engine);
    EXPECT_TRUE(render->AttachContext());
    GameObject* cam = engine->world().CreateObject("Cam");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -5});
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color::black();
    return true;
  }
  void TearDown() override {
    if (render) render->DetachContext();
    window.reset();
    engine.reset();
    if (paused) { DH_SYSTEM_ALLOCATIONS_END(); }
  }
  // Pixels of the frame's middle row that are mostly red.
  int RedPixelsOnTheMiddleRow() {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(render->ReadScreen(px, w, h));
    int red = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = (static_cast<std::size_t>(h / 2 + dy) * w + x) * 4;
        red += px[i] > 150 && px[i + 1] < 60 && px[i + 2] < 60;
      }
    return red;
  }
  std::string skip;
};

TEST_F(DebugLinesTest, DevelopmentRunDrawsTheFramesLinesOverTheScene) {
  if (!Start(true)) GTEST_SKIP() << skip;
  // A wall between the camera and the line: the line still shows.
  GameObject* wall = engine->world().CreateObject("Wall");
  wall->transform().SetPosition({0, 0, -2});
  wall->transform().SetLocalScale({20, 0.5f, 0.1f});
  wall->AddComponent<MeshRenderer>()->color = Color::blue();

  Debug::DrawLine({-3, 0, 0}, {3, 0, 0}, Color::red());
  Debug::DrawRay({0, -1, 0}, {0, 2, 0}, Color::green());
  engine->Frame(0.02f);
  const auto& lines = render->debugLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, Vector3(-3, 0, 0));
  EXPECT_EQ(lines[0].to, Vector3(3, 0, 0));
  EXPECT_EQ(lines[0].color, Color::red());
  EXPECT_EQ(lines[1].from, Vector3(0, -1, 0));
  EXPECT_EQ(lines[1].to, Vector3(0, 1, 0)) << "a ray ends at from + direction";
  EXPECT_GT(RedPixelsOnTheMiddleRow(), kW / 3) << "the red line crosses the middle of the picture";

  engine->Frame(0.02f);
  EXPECT_TRUE(render->debugLines().empty()) << "a line lasts the frame it was given";
  EXPECT_EQ(RedPixelsOnTheMiddleRow(), 0);
}

TEST_F(DebugLinesTest, WithoutDevelopmentNothingIsKeptOrDrawn) {
  if (!Start(false)) GTEST_SKIP() << skip;
  EXPECT_FALSE(DebugLines::enabled());
  Debug::DrawLine({-3, 0, 0}, {3, 0, 0}, Color::red());
  engine->Frame(0.02f);
  EXPECT_TRUE(render->debugLines().empty());
  EXPECT_EQ(RedPixelsOnTheMiddleRow(), 0);
  std::vector<DebugLine> left;
  DebugLines::TakeInto(left);
  EXPECT_TRUE(left.empty()) << "nothing was collected";
}

}  // namespace
