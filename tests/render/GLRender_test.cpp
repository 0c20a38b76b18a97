// Draws tiny scenes with Mesa's software OpenGL under a private X server and
// checks the pixels.
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>

#include "RenderFixture.h"
#include "Xvfb.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/InterfaceDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"
#include "engine/app/WindowLoop.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIModule.h"
#include "engine/core/Registry.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver and the desktop bus keep allocations of their own past the
// end of the program; they are not this game's leaks.
#define DH_SYSTEM_ALLOCATIONS_BEGIN() __lsan_disable()
#define DH_SYSTEM_ALLOCATIONS_END() __lsan_enable()
#else
#define DH_SYSTEM_ALLOCATIONS_BEGIN()
#define DH_SYSTEM_ALLOCATIONS_END()
#endif

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Rgba {
  int r, g, b, a;
};

struct Image {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  // x from the left, y from the top.
  Rgba at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
};

bool Near(Rgba p, Color c, int tol = 3) {
  return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tol &&
         std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tol &&
         std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tol;
}

const Color kClear{0.1f, 0.2f, 0.3f, 1};

}  // namespace

struct GLRenderTest : RenderTest {
  std::unique_ptr<Window> window;
  RenderModule* render = nullptr;

  void SetUp() override {
    const std::string why = XvfbServer::Start();
    if (!why.empty()) GTEST_SKIP() << why;
    DH_SYSTEM_ALLOCATIONS_BEGIN();
    leakCheckPaused = true;
    std::string error;
    WindowOptions o;
    o.width = 128;
    o.height = 96;
    o.hidden = true;
    window = Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    render = InstallRender(*engine);
    ASSERT_TRUE(render->AttachContext());
    ASSERT_EQ(Screen::width(), 128);
  }
  void TearDown() override {
    GL::SetInvertCulling(false);
    if (render) render->DetachContext();
    window.reset();
    if (leakCheckPaused) { DH_SYSTEM_ALLOCATIONS_END(); }
  }
  bool leakCheckPaused = false;

  Camera* SolidCamera(Vector3 pos, Color clear = kClear) {
    Camera* c = MakeCamera("Cam", pos, {0, 0, 0}, "MainCamera");
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = clear;
    return c;
  }
  Image Frame() {
    engine->Frame(0.02f);
    Image img;
    EXPECT_TRUE(render->ReadScreen(img.px, img.w, img.h));
    return img;
  }
};

TEST_F(GLRenderTest, ColouredCubeInFrontOfTheCameraCoversTheClearColour) {
  SolidCamera({0, 0, -4});
  MeshRenderer* cube = MakeShape("Cube", PrimitiveType::Cube, {0, 0, 0});
  cube->color = Color::red();
  cube->transform().SetEulerAngles({20, 30, 0});

  Image img = Frame();
  ASSERT_EQ(img.w, 128);
  ASSERT_EQ(img.h, 96);
  EXPECT_TRUE(Near(img.at(2, 2), kClear)) << "corners keep the clear colour";
  EXPECT_TRUE(Near(img.at(125, 93), kClear));
  const Rgba centre = img.at(64, 48);
  EXPECT_FALSE(Near(centre, kClear, 10));
  EXPECT_GT(centre.r, 60);
  EXPECT_LT(centre.g, 20);
  EXPECT_LT(centre.b, 20);
  EXPECT_EQ(render->framesDrawn(), 1);

  // The screenshot file holds the same picture.
  const fs::path png = fs::path(DH_BINARY_DIR) / "render_test_cube.png";
  fs::remove(png);
  ASSERT_TRUE(render->SaveScreenshot(png));
  int w = 0, h = 0, n = 0;
  std::uint8_t* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 96);
  const std::size_t c = (48u * 128u + 64u) * 4u;
  EXPECT_EQ(data[c], centre.r);
  EXPECT_EQ(data[c + 1], centre.g);
  stbi_image_free(data);
}

TEST_F(GLRenderTest, CullingMaskAndFaceWindingDecideWhatShows) {
  struct Case {
    const char* what;
    int layer;
    int mask;
    bool invert;
    bool shows;
  } cases[] = {
      {"quad facing the camera", 0, -1, false, true},
      {"same quad with the winding inverted", 0, -1, true, false},
      {"quad on a layer the camera leaves out", 3, ~(1 << 3), false, false},
      {"quad on the only layer the camera draws", 3, 1 << 3, false, true},
  };
  Camera* cam = SolidCamera({0, 0, -2});
  MeshRenderer* quad = MakeShape("Quad", PrimitiveType::Quad, {0, 0, 0});
  quad->color = Color::green();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quad->gameObject().SetLayer(c.layer);
    cam->cullingMask = c.mask;
    GL::SetInvertCulling(c.invert);
    Image img = Frame();
    EXPECT_EQ(!Near(img.at(64, 48), kClear, 10), c.shows);
  }
}

TEST_F(GLRenderTest, CamerasDrawInDepthOrderIntoTheirRects) {
  struct Case {
    float fullDepth, halfDepth;
    bool rightHalfGreen;
  } cases[] = {{0, 1, true}, {1, 0, false}};
  Camera* full = SolidCamera({0, 0, 0}, Color::blue());
  Camera* half = MakeCamera("Half", {0, 0, 0});
  half->clearFlags = CameraClearFlags::SolidColor;
  half->backgroundColor = Color::green();
  half->rect = {0.5f, 0, 0.5f, 1};
  for (const Case& c : cases) {
    full->depth = c.fullDepth;
    half->depth = c.halfDepth;
    Image img = Frame();
    EXPECT_TRUE(Near(img.at(10, 48), Color::blue()));
    EXPECT_EQ(Near(img.at(118, 48), Color::green()), c.rightHalfGreen);
    EXPECT_EQ(Near(img.at(118, 48), Color::blue()), !c.rightHalfGreen);
  }
  // Depth-only clearing keeps what the earlier camera drew.
  full->depth = 0;
  half->depth = 1;
  half->clearFlags = CameraClearFlags::Depth;
  EXPECT_TRUE(Near(Frame().at(118, 48), Color::blue()));
}

TEST_F(GLRenderTest, RenderTextureFeedsAMaterialTheRightWayUp) {
  // An off-screen camera sees a red cube in the upper half of its view...
  auto rt = std::make_shared<RenderTexture>(64, 64);
  Camera* off = MakeCamera("Offscreen", {100, 0, -4});
  off->clearFlags = CameraClearFlags::SolidColor;
  off->backgroundColor = Color::white();
  off->targetTexture = rt;
  off->cullingMask = 1 << 1;
  MeshRenderer* cube = MakeShape("Cube", PrimitiveType::Cube, {100, 1.f, 0}, 1);
  cube->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  auto unlitRed = std::make_shared<Material>("Flat");
  unlitRed->SetColor(Color::red());
  cube->SetSharedMaterial(unlitRed);

  // ...and the screen camera shows that texture on a quad exactly filling its view.
  Camera* cam = SolidCamera({0, 0, -1});
  cam->cullingMask = 1 << 0;
  MeshRenderer* screenQuad = MakeShape("Screen", PrimitiveType::Quad, {0, 0, 0});
  const float viewHeight = 2 * std::tan(glm::radians(cam->fieldOfView / 2));
  screenQuad->transform().SetLocalScale({viewHeight * cam->aspect(), viewHeight, 1});
  auto shows = std::make_shared<Material>("FlatPicture");
  shows->SetMainTexture(rt);
  screenQuad->SetSharedMaterial(shows);

  Image img = Frame();
  const auto rtPx = rt->ReadPixels();
  ASSERT_EQ(rtPx.size(), 64u * 64u * 4u);
  // Bottom row first: the cube is in the upper rows.
  auto rtAt = [&](int x, int yFromBottom) { return Rgba{rtPx[(yFromBottom * 64 + x) * 4], rtPx[(yFromBottom * 64 + x) * 4 + 1], 0, 0}; };
  EXPECT_GT(rtAt(32, 44).r, 200);
  EXPECT_LT(rtAt(32, 44).g, 30);
  EXPECT_GT(rtAt(32, 12).g, 200) << "the lower half stays white";

  EXPECT_TRUE(Near(img.at(64, 24), Color::red(), 40)) << "upper middle of the screen shows the cube";
  EXPECT_TRUE(Near(img.at(64, 80), Color::white(), 40)) << "lower middle shows the texture's white";
}

// Draws a small picture in the top-left corner of the interface.
struct CornerBadge : Component {
  std::shared_ptr<Picture> badge = [] {
    auto p = std::make_shared<Picture>();
    p->width = p->height = 2;
    p->pixels.assign(16, 0);
    for (int i = 0; i < 4; ++i) p->pixels[i * 4] = p->pixels[i * 4 + 3] = 255;  // opaque red
    return p;
  }();
  void OnGUI() override { GUI::DrawTexture({0, 0, 40, 30}, badge.get()); }
};
DH_COMPONENT(CornerBadge) {}

TEST_F(GLRenderTest, WindowLoopWritesTheScreenshotOfTheAskedFrame) {
  // The loop opens a window of its own.
  render->DetachContext();
  window.reset();
  render = nullptr;

  SolidCamera({0, 0, -4});
  MakeShape("Cube", PrimitiveType::Sphere, {0, 0, 0})->color = Color(1, 1, 0, 1);
  InstallUI(*engine);
  world().CreateObject("Hud")->AddComponent<CornerBadge>();
  const fs::path png = fs::path(DH_BINARY_DIR) / "render_test_loop.png";
  fs::remove(png);
  WindowLoopOptions o;
  o.width = 160;
  o.height = 120;
  o.screenshotPath = png.string();
  o.screenshotFrame = 3;
  ASSERT_EQ(RunWindowLoop(*engine, o), 0);
  EXPECT_EQ(engine->frameCount(), 3);
  int w = 0, h = 0, n = 0;
  std::uint8_t* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 120);
  const std::uint8_t* mid = data + (60u * 160u + 80u) * 4u;
  EXPECT_GT(mid[0], 100);
  EXPECT_GT(mid[1], 100);
  EXPECT_LT(mid[2], 40);
  // The interface draws over the scene: the badge fills the top-left corner.
  const std::uint8_t* badge = data + (10u * 160u + 20u) * 4u;
  EXPECT_TRUE(Near({badge[0], badge[1], badge[2], 255}, Color::red())) << int(badge[0]) << "," << int(badge[1]);
  const std::uint8_t* corner = data + (110u * 160u + 150u) * 4u;
  EXPECT_TRUE(Near({corner[0], corner[1], corner[2], 255}, kClear));
  stbi_image_free(data);

  // Without a screenshot a frame limit ends the loop.
  WindowLoopOptions limited;
  limited.width = 64;
  limited.height = 48;
  limited.maxFrames = 2;
  ASSERT_EQ(RunWindowLoop(*engine, limited), 0);
  EXPECT_EQ(engine->frameCount(), 5);
  EXPECT_EQ(Screen::width(), 64);
}

TEST_F(GLRenderTest, MirrorShaderSamplesItsReflectionThroughTheProjectionMatrix) {
  // The "reflection" is rendered from the viewer's own pose: sampled through
  // the viewer's projection it must land exactly where the scene would be.
  Camera* cam = SolidCamera({0, 0, -1});
  cam->cullingMask = 1 << 0;
  auto rt = std::make_shared<RenderTexture>(128, 96, 16);
  Camera* refl = MakeCamera("Reflection", {0, 0, -1});
  refl->SetEnabled(false);
  refl->clearFlags = CameraClearFlags::SolidColor;
  refl->backgroundColor = Color::white();
  refl->cullingMask = 1 << 1;
  refl->targetTexture = rt;
  MeshRenderer* cube = MakeShape("Cube", PrimitiveType::Cube, {0, 1.2f, 4}, 1);
  auto unlitRed = std::make_shared<Material>("Flat");
  unlitRed->SetColor(Color::red());
  cube->SetSharedMaterial(unlitRed);

  MeshRenderer* surface = MakeShape("Surface", PrimitiveType::Quad, {0, 0, 0});
  surface->transform().SetLocalScale({4, 4, 1});
  auto mirror = std::make_shared<Material>("Mirror");
  mirror->SetColor(Color::black());
  surface->SetSharedMaterial(mirror);

  refl->Render();
  mirror->SetTexture("_ReflectionTex", rt);
  const Matrix4x4 toTexture = glm::scale(glm::translate(Matrix4x4(1.f), Vector3(0.5f)), Vector3(0.5f));
  mirror->SetMatrix("_ProjMatrix", toTexture * cam->projectionMatrix() * cam->worldToCameraMatrix() *
                                       surface->transform().localToWorldMatrix());

  Image img = Frame();
  const Vector3 cubeOnScreen = cam->WorldToScreenPoint(cube->transform().position());
  const int cx = static_cast<int>(cubeOnScreen.x), cy = 96 - 1 - static_cast<int>(cubeOnScreen.y);
  EXPECT_TRUE(Near(img.at(cx, cy), Color::red(), 30)) << "the reflected cube where the scene has it";
  EXPECT_TRUE(Near(img.at(64, 80), Color::white(), 30)) << "the reflection's background below it";

  // Half strength mixes the reflection with the surface's own black.
  mirror->SetFloat("_ReflectionMix", 0.5f);
  EXPECT_TRUE(Near(Frame().at(64, 80), Color(0.5f, 0.5f, 0.5f, 1), 30));
}

TEST_F(GLRenderTest, PointLightsLightWithinRangeUpToThePixelLightCount) {
  Camera* cam = MakeCamera("Cam", {0, 6, 0}, {90, 0, 0}, "MainCamera");  // looking straight down
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black();
  MakeShape("Floor", PrimitiveType::Plane, {0, 0, 0});
  // No sun: the floor only gets what the lamp gives beside the ambient.
  auto* sun = world().CreateObject("Sun")->AddComponent<Light>();
  sun->intensity = 0;
  auto* lamp = world().CreateObject("Lamp")->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 3;
  lamp->intensity = 2;
  lamp->transform().SetPosition({-2, 1, 0});

  const Vector3 under = cam->WorldToScreenPoint({-2, 0, 0});
  const Vector3 far = cam->WorldToScreenPoint({3, 0, 0});
  auto brightness = [&](const Image& img, Vector3 s) {
    const Rgba p = img.at(static_cast<int>(s.x), 95 - static_cast<int>(s.y));
    return p.r + p.g + p.b;
  };
  Image lit = Frame();
  EXPECT_GT(brightness(lit, under), brightness(lit, far) + 100) << "bright under the lamp, ambient out of its range";

  QualitySettings::SetPixelLightCount(0);
  Image unlit = Frame();
  QualitySettings::SetPixelLightCount(4);
  EXPECT_NEAR(brightness(unlit, under), brightness(unlit, far), 6) << "no per-pixel lights: ambient everywhere";
}

// The shadow map is fitted round the casters, wherever they stand: a block
// darkens the floor beyond it, near the origin or far from it, whether the
// floor casts shadows of its own or lies past every caster.
TEST_F(GLRenderTest, ABlockShadowsTheFloorBeyondItFromTheSun) {
  for (const Vector3 at : {Vector3(0, 0, 0), Vector3(70, 9, 25)}) {
    for (const bool floorCasts : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "at " << at.x << "," << at.y << "," << at.z << ", floor casts " << floorCasts);
      world().UnloadScene();
      Camera* cam = MakeCamera("Cam", at + Vector3(0, 8, 0), {90, 0, 0}, "MainCamera");  // looking straight down
      cam->clearFlags = CameraClearFlags::SolidColor;
      cam->backgroundColor = Color::black();
      MeshRenderer* floor = MakeShape("Floor", PrimitiveType::Plane, at);
      floor->castShadows = floorCasts;
      floor->color = {0.5f, 0.5f, 0.5f, 1};  // grey, so the sun does not saturate it
      MakeShape("Block", PrimitiveType::Cube, at + Vector3(0, 2, 0));
      auto* sun = world().CreateObject("Sun")->AddComponent<Light>();
      sun->shadows = true;
      sun->transform().SetEulerAngles({45, 0, 0});  // down and towards +z: the block's shadow lies 2 further on

      auto brightness = [&](const Image& img, Vector3 p) {
        const Vector3 s = cam->WorldToScreenPoint(at + p);
        const Rgba px = img.at(static_cast<int>(s.x), 95 - static_cast<int>(s.y));
        return px.r + px.g + px.b;
      };
      Image img = Frame();
      img = Frame();  // still casters go into their own map from the second frame
      const int shaded = brightness(img, {0, 0, 2}), open = brightness(img, {0, 0, -2.5f});
      EXPECT_LT(shaded, open * 3 / 4) << "shadow " << shaded << ", open floor " << open;
    }
  }
}

// A surface only skips the shadow look-up where no caster can reach it: a
// wall that casts none still takes the shadow of a block between it and the
// sun, off its middle (a part of the face drawn apart), and the rest of it
// stays lit.
TEST_F(GLRenderTest, AWallTakesTheShadowOfABlockBetweenItAndTheSun) {
  Camera* cam = SolidCamera({0, 0, -8}, Color::black());
  MeshRenderer* wall = MakeShape("Wall", PrimitiveType::Cube, {0, 0, 3});
  wall->transform().SetLocalScale({12, 10, 0.2f});
  // Textured as the house's walls are, so it is drawn on its own, not batched.
  auto grey = std::make_shared<Picture>();
  grey->width = grey->height = 2;
  grey->pixels.assign(16, 128);
  wall->material()->SetMainTexture(Texture(std::shared_ptr<const Picture>(grey)));
  wall->castShadows = false;
  MakeShape("Block", PrimitiveType::Cube, {-3, 1.5f, 0});
  auto* sun = world().CreateObject("Sun")->AddComponent<Light>();
  sun->shadows = true;
  sun->transform().SetEulerAngles({30, 0, 0});  // down and towards the wall: the shadow lies lower on it

  auto brightness = [&](const Image& img, Vector3 p) {
    const Vector3 s = cam->WorldToScreenPoint(p);
    const Rgba px = img.at(static_cast<int>(s.x), 95 - static_cast<int>(s.y));
    return px.r + px.g + px.b;
  };
  Frame();
  const Image img = Frame();
  const int shaded = brightness(img, {-3, -0.2f, 2.9f}), open = brightness(img, {3, -0.2f, 2.9f});
  EXPECT_LT(shaded, open * 3 / 4) << "shadow " << shaded << ", open wall " << open;
}

// A caster that moves every frame is drawn over a copy of the still casters'
// map, and only where it was is that copy refreshed: its shadow goes with it,
// none is left where it stood, and a still caster's shadow stays.
TEST_F(GLRenderTest, AMovingCastersShadowFollowsItAndLeavesNoneBehind) {
  Camera* cam = MakeCamera("Cam", {0, 12, 0}, {90, 0, 0}, "MainCamera");  // looking straight down
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black();
  MeshRenderer* floor = MakeShape("Floor", PrimitiveType::Plane, {0, 0, 0});
  floor->color = {0.5f, 0.5f, 0.5f, 1};
  MakeShape("Still", PrimitiveType::Cube, {-3, 2, 0});
  MeshRenderer* mover = MakeShape("Mover", PrimitiveType::Cube, {3, 2, -3});
  auto* sun = world().CreateObject("Sun")->AddComponent<Light>();
  sun->shadows = true;
  sun->transform().SetEulerAngles({45, 0, 0});  // each block's shadow lies 2 further on in z

  auto brightness = [&](const Image& img, Vector3 p) {
    const Vector3 s = cam->WorldToScreenPoint(p);
    const Rgba px = img.at(static_cast<int>(s.x), 95 - static_cast<int>(s.y));
    return px.r + px.g + px.b;
  };
  const Vector3 firstShadow{3, 0, -1}, secondShadow{3, 0, 3}, stillShadow{-3, 0, 2};
  Image img;
  for (int i = 0; i < 4; ++i) {
    // Back and forth between two places, a little different each frame, so
    // that it never counts as still.
    const float z = (i % 2 == 0 ? -3.f : 1.f) + 0.01f * static_cast<float>(i);
    mover->transform().SetPosition({3, 2, z});
    img = Frame();
    const int open = brightness(img, {0, 0, -3.5f});
    SCOPED_TRACE(::testing::Message() << "frame " << i << ", open floor " << open);
    const bool atFirst = i % 2 == 0;
    EXPECT_LT(brightness(img, atFirst ? firstShadow : secondShadow), open * 3 / 4) << "its shadow where it is";
    EXPECT_GT(brightness(img, atFirst ? secondShadow : firstShadow), open * 9 / 10) << "none where it was";
    if (i > 0) {
      EXPECT_LT(brightness(img, stillShadow), open * 3 / 4) << "the still block's shadow stays";
    }
  }
}

TEST_F(GLRenderTest, EdgeSmoothingShadesTheStairsOfASlantedEdgeAndKeepsFlatColours) {
  SolidCamera({0, 0, -4}, Color::black());
  MeshRenderer* slab = MakeShape("Slab", PrimitiveType::Cube, {0, 0, 0});
  slab->color = Color::white();
  slab->transform().SetLocalScale({2.2f, 1.6f, 0.2f});
  slab->transform().SetEulerAngles({0, 0, 7});  // shallow edges: long stairs
  // Pixels neither the slab's colour nor the background's: what the edges blend.
  auto between = [](const Image& img, Rgba face) {
    int n = 0;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        const Rgba p = img.at(x, y);
        if (p.r > 12 && p.r < face.r - 12) ++n;
      }
    return n;
  };

  QualitySettings::SetEdgeSmoothing(false);
  Image hard = Frame();
  QualitySettings::SetEdgeSmoothing(true);
  Image soft = Frame();
  const Rgba face = hard.at(64, 48);
  ASSERT_GT(face.r, 100) << "the slab fills the middle";
  EXPECT_LT(between(hard, face), 4) << "unsmoothed, an edge pixel is one colour or the other";
  EXPECT_GT(between(soft, face), 40) << "smoothed, the stairs along the edges take in both";
  const Rgba mid = soft.at(64, 48), corner = soft.at(2, 2);
  EXPECT_EQ(mid.r, face.r) << "flat areas keep their pixels";
  EXPECT_EQ(mid.g, face.g);
  EXPECT_EQ(corner.r, hard.at(2, 2).r);
}

// A textured box face that shadows reach in part is drawn as rectangles, the
// casters' footprints with the shadow look-up and the rest without: the
// floor comes out as it does drawn whole with the look-up (the same surface
// as a plane), shadow edges, their soft fringes and the lit floor between
// them alike.
TEST_F(GLRenderTest, AFloorDrawnInPartsWithoutTheLookUpMatchesItDrawnWholeWithIt) {
  auto checks = std::make_shared<Picture>();
  checks->width = checks->height = 4;
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t g = static_cast<std::uint8_t>(110 + 25 * ((i + i / 4) % 2) + 6 * (i % 3));
    checks->pixels.insert(checks->pixels.end(), {g, static_cast<std::uint8_t>(g - 10), static_cast<std::uint8_t>(g - 30), 255});
  }
  auto material = std::make_shared<Material>();
  material->SetMainTexture(Texture(std::shared_ptr<const Picture>(checks)));
  material->SetMainTextureScale({0.5f, 0.5f});
  material->SetFloat("_WorldUV", 1);

  Camera* cam = MakeCamera("Cam", {0, 9, 0}, {90, 0, 0}, "MainCamera");  // looking straight down
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color::black();
  MakeShape("Block", PrimitiveType::Cube, {-2.5f, 1.5f, 0.5f});
  MeshRenderer* slab = MakeShape("Slab", PrimitiveType::Cube, {2, 1, -1.5f});
  slab->transform().SetLocalScale({1.5f, 0.4f, 0.6f});
  slab->transform().SetEulerAngles({0, 35, 0});
  MakeShape("Ball", PrimitiveType::Sphere, {0.5f, 2.5f, 2});
  auto* sun = world().CreateObject("Sun")->AddComponent<Light>();
  sun->shadows = true;
  sun->transform().SetEulerAngles({55, 20, 0});

  const auto draw = [&](PrimitiveType mesh) {
    // The top of a box 1 thick, or a plane (10 across) in the same place.
    MeshRenderer* floor = MakeShape("Floor", mesh, mesh == PrimitiveType::Cube ? Vector3(0, -0.5f, 0) : Vector3(0, 0, 0));
    floor->transform().SetLocalScale(mesh == PrimitiveType::Cube ? Vector3(16, 1, 16) : Vector3(1.6f, 1, 1.6f));
    floor->castShadows = false;
    floor->SetSharedMaterial(material);
    Frame();
    Image img = Frame();  // still casters go into their own map from the second frame
    world().DestroyImmediate(&floor->gameObject());
    return img;
  };
  const Image parts = draw(PrimitiveType::Cube), whole = draw(PrimitiveType::Plane);
  int differ = 0, shaded = 0;
  const Rgba open = whole.at(127, 0);
  for (int y = 0; y < whole.h; ++y)
    for (int x = 0; x < whole.w; ++x) {
      const Rgba a = parts.at(x, y), b = whole.at(x, y);
      if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 3) ++differ;
      if (b.r + b.g + b.b < (open.r + open.g + open.b) * 2 / 3) ++shaded;
    }
  EXPECT_EQ(differ, 0) << "pixels that differ";
  EXPECT_GT(shaded, 250) << "the casters' shadows are on the floor";
}

// The interface's own drawing of ImGui's lists leaves the same pixels as the
// library's back end: opaque and see-through panels, a rounded one's soft
// edge, a border, a disc and text, over a background that shows through.
TEST_F(GLRenderTest, InterfaceDrawLeavesThePixelsOfTheLibrarysBackEnd) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(128, 96);
  io.DeltaTime = 1.f / 60;
  ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));
  ImGui_ImplOpenGL3_NewFrame();  // the font atlas
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->AddRectFilled({4, 4}, {60, 40}, IM_COL32(200, 60, 40, 255));
  dl->AddRectFilled({30, 20}, {100, 70}, IM_COL32(20, 120, 220, 140));
  dl->AddRectFilled({70, 8}, {124, 52}, IM_COL32(250, 240, 230, 255), 9.f);
  dl->AddRect({10, 50}, {90, 92}, IM_COL32(255, 255, 0, 255), 0.f, 0, 3.f);
  dl->AddCircleFilled({104, 78}, 14, IM_COL32(0, 255, 0, 200));
  dl->AddText({14, 62}, IM_COL32(255, 255, 255, 255), "Drop 42");
  dl->AddRectFilled({40, 74}, {120, 94}, IM_COL32(30, 30, 30, 255));
  ImGui::Render();

  RenderTexture target(128, 96);
  ASSERT_TRUE(target.EnsureCreated());
  const auto draw = [&](bool own) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
    glViewport(0, 0, 128, 96);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.2f, 0.5f, 0.3f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    InterfaceDraw mine;
    if (own) {
      EXPECT_TRUE(mine.Init());
      mine.Draw(*ImGui::GetDrawData(), 128, 96);
      mine.Shutdown();
    } else {
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return target.ReadPixels();
  };
  const std::vector<std::uint8_t> library = draw(false), own = draw(true);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(ctx);
  ImGui::SetCurrentContext(previous);
  ASSERT_EQ(library.size(), own.size());
  int differ = 0, drawn = 0;
  for (std::size_t i = 0; i < own.size(); i += 4) {
    if (std::memcmp(&own[i], &library[i], 3) != 0) ++differ;
    if (own[i] != 51 || own[i + 1] != 128 || own[i + 2] != 77) ++drawn;
  }
  EXPECT_EQ(differ, 0) << "pixels that differ";
  EXPECT_GT(drawn, 128 * 96 / 2) << "pixels the interface covers";
}
