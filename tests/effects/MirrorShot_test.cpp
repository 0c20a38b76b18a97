// The mirror drawn for real (a private X server, Mesa's software GL): a red
// cube behind the camera shows in the wall mirror ahead, on the side where a
// mirror puts it; what stands behind the mirror shows nowhere; a new GL
// context draws it as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "effects/MirrorReflection.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "tests/render/Xvfb.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps allocations of its own past the end of the program.
#define DH_SYSTEM_ALLOCATIONS_BEGIN() __lsan_disable()
#define DH_SYSTEM_ALLOCATIONS_END() __lsan_enable()
#else
#define DH_SYSTEM_ALLOCATIONS_BEGIN()
#define DH_SYSTEM_ALLOCATIONS_END()
#endif

namespace {

using eng::Color;
using eng::Vector3;

constexpr int kWidth = 160, kHeight = 120;

struct Px {
  int r, g, b;
};

class MirrorShot : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) GTEST_SKIP() << why;
    DH_SYSTEM_ALLOCATIONS_BEGIN();
    paused_ = true;
    eng::EngineOptions o;
    o.seed = 7;
    engine = std::make_unique<eng::Engine>(o);
    eng::Log::ToStderr(false);
    std::string error;
    eng::WindowOptions w;
    w.width = kWidth;
    w.height = kHeight;
    w.hidden = true;
    w.vsync = false;
    window = eng::Window::Open(w, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->AttachRenderer(*engine));
    render = engine->Get<eng::RenderModule>();
    ASSERT_NE(render, nullptr);
  }
  void TearDown() override {
    window.reset();
    engine.reset();
    if (paused_) { DH_SYSTEM_ALLOCATIONS_END(); }
  }
  eng::World& world() { return engine->world(); }

  eng::MeshRenderer* Shape(const char* name, eng::PrimitiveType type, Vector3 pos, Vector3 scale,
                           std::shared_ptr<eng::Material> m) {
    eng::GameObject* go = world().CreateObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = type;
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  static std::shared_ptr<eng::Material> Flat(Color c) {
    auto m = std::make_shared<eng::Material>("Flat");
    m->SetColor(c);
    return m;
  }
  // x from the left, y from the bottom, as screen points are.
  Px At(const std::vector<std::uint8_t>& px, Vector3 screen) const {
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::Window> window;
  eng::RenderModule* render = nullptr;
  bool paused_ = false;
};

bool Reddish(Px p) { return p.r > 150 && p.g < 70 && p.b < 70; }
bool Greenish(Px p) { return p.g > 120 && p.r < 90 && p.b < 90; }

TEST_F(MirrorShot, TheMirrorShowsWhatIsBehindTheCameraOnTheMirroredSideAndNothingBehindItself) {
  eng::GameObject* camGo = world().CreateObject("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->clearFlags = eng::CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.1f, 0.1f, 0.3f, 1);

  // A wall mirror 3 ahead, facing the camera, wider than the view.
  constexpr float kMirrorZ = 3;
  auto glass = std::make_shared<eng::Material>("Mirror");
  glass->SetFloat("_ReflectionMix", 1);
  eng::MeshRenderer* surface =
      Shape("Mirror", eng::PrimitiveType::Plane, {0, 0, kMirrorZ}, {0.8f, 1, 0.8f}, glass);
  surface->transform().SetEulerAngles({-90, 0, 0});
  surface->gameObject().SetLayer(MirrorReflection::kMirrorLayer);
  ASSERT_LT(surface->transform().up().z, -0.99f);
  surface->gameObject().AddComponent<MirrorReflection>();

  // Red, behind the camera and to its left: out of its own view.
  const Vector3 red(-1.2f, 0.3f, -1.5f);
  Shape("Red", eng::PrimitiveType::Cube, red, {0.8f, 0.8f, 0.8f}, Flat(Color::red()));
  // Green, right behind the mirror: between the reflected camera and the
  // mirror, so it would cover the whole reflection were it not cut away.
  Shape("Green", eng::PrimitiveType::Cube, {0, 0, kMirrorZ + 1}, {3, 3, 0.5f}, Flat(Color::green()));

  for (int i = 0; i < 2; ++i) engine->Frame(0.02f);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(render->ReadScreen(px, w, h));
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  render->SaveScreenshot(std::filesystem::path(DH_BINARY_DIR) / "mirror_shot.png");

  // Where the reflection must be: the red cube mirrored in the plane, as the camera sees it.
  const Vector3 image(red.x, red.y, 2 * kMirrorZ - red.z);
  const Vector3 there = cam->WorldToScreenPoint(image);
  ASSERT_GT(there.x, 10);
  ASSERT_LT(there.x, kWidth / 2 - 10) << "the reflection is on the left, as the cube is";
  const Px seen = At(px, there);
  EXPECT_TRUE(Reddish(seen)) << "the red cube's reflection: " << seen.r << "," << seen.g << "," << seen.b;

  // Where it must not be: mirrored left and right, and in the middle.
  const Px swapped = At(px, cam->WorldToScreenPoint({-image.x, image.y, image.z}));
  EXPECT_FALSE(Reddish(swapped)) << "a mirror keeps left on the left";
  const Px middle = At(px, {kWidth / 2.f, kHeight / 2.f, 0});
  EXPECT_FALSE(Reddish(middle));
  int red_pixels = 0, green_pixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Px p = At(px, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0});
      red_pixels += Reddish(p);
      green_pixels += Greenish(p);
    }
  EXPECT_GT(red_pixels, 30);
  EXPECT_LT(red_pixels, kWidth * kHeight / 4) << "only the cube's reflection is red";
  EXPECT_EQ(green_pixels, 0) << "nothing behind the mirror shows in it";

  // A new window (a new GL context): the reflection's texture is made anew
  // in it, not drawn through names of the old one.
  window.reset();
  std::string error;
  eng::WindowOptions again;
  again.width = kWidth;
  again.height = kHeight;
  again.hidden = true;
  again.vsync = false;
  window = eng::Window::Open(again, &error);
  ASSERT_TRUE(window) << error;
  ASSERT_TRUE(window->AttachRenderer(*engine));
  render = engine->Get<eng::RenderModule>();
  for (int i = 0; i < 2; ++i) engine->Frame(0.02f);
  ASSERT_TRUE(render->ReadScreen(px, w, h));
  const Px later = At(px, there);
  EXPECT_TRUE(Reddish(later)) << "after the new context: " << later.r << "," << later.g << "," << later.b;
  EXPECT_FALSE(Reddish(At(px, {kWidth / 2.f, kHeight / 2.f, 0})));
  EXPECT_TRUE(engine->errors().empty()) << engine->errors().front();
}

}  // namespace
