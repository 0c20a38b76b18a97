// The planar mirror on tiny scenes, headless: the renderer still tells each
// surface a camera is about to draw it, so the whole reflection pass runs
// (reflection cameras, the texture, the matrices); only the drawing is left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/MirrorReflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skybox.h"

using eng::Matrix4x4;
using eng::Vector3;
using eng::Vector4;

namespace {

// Notes which camera is drawing it, and the drawing switches in force then.
struct MirrorProbe : eng::Component {
  // One record per call, holding values rather than the camera itself, so that a test can read it
  // after the pass has put the switches back.
  struct Seen {
    std::string camera;
    int pixelLights;
    bool inverted;
  };
  std::vector<Seen> seen;
  void OnWillRenderObject() {
    // No camera is current outside a camera's rendering; the record then carries an empty name.
    eng::Camera* c = eng::Camera::current();
    seen.push_back({c ? c->gameObject().name() : "", eng::QualitySettings::pixelLightCount(), eng::GL::invertCulling()});
  }
};

}  // namespace

// Ties the hook's name to the probe's method. The registration stands at global scope, so the
// unnamed namespace is closed before it and opened again after.
DH_COMPONENT(MirrorProbe) { t.method("OnWillRenderObject", &MirrorProbe::OnWillRenderObject); }

namespace {

// Scenes are built in code from cameras, mirrors and cubes. A reflection pass starts when a test
// calls Render on a camera, since engine frames draw nothing without a window, so a test can look
// at the mirror's state before and after a known pass.
class Mirror : public ::testing::Test {
 protected:
  Mirror() {
    eng::EngineOptions o;
    o.seed = 5;
    engine = std::make_unique<eng::Engine>(o);
    eng::Log::ToStderr(false);
    eng::Screen::SetSize(800, 600);
  }
  // The flag belongs to the class and not to one mirror, so a pass that left it up would carry
  // over into later tests. This body runs while the engine member still exists.
  ~Mirror() override { EXPECT_FALSE(MirrorReflection::s_InsideRendering); }
  eng::World& world() { return engine->world(); }

  // The tag defaults to Untagged, so a test has to ask for MainCamera where the scene needs a main
  // camera.
  eng::Camera* MakeCamera(const std::string& name, Vector3 pos, Vector3 euler, const char* tag = "Untagged") {
    eng::GameObject* go = world().CreateObject(name);
    go->SetTag(tag);
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<eng::Camera>();
  }
  // A wall mirror in the plane z = `z`, facing -z (towards the cameras), on the mirrors' layer.
  MirrorReflection* MakeMirror(const std::string& name, float z, float facing = -1) {
    eng::GameObject* go = world().CreateObject(name);
    // Reflection cameras leave this layer out of their culling mask, which keeps a mirror out of
    // reflections unless a test moves it to another layer.
    go->SetLayer(MirrorReflection::kMirrorLayer);
    go->transform().SetPosition({0, 0, z});
    // Turning the up axis (0, 1, 0) by -90 degrees about x gives (0, 0, -1), towards the cameras;
    // +90 gives (0, 0, 1).
    go->transform().SetEulerAngles({facing < 0 ? -90.f : 90.f, 0, 0});
    EXPECT_NEAR(go->transform().up().z, facing, 1e-5f) << "the up axis is the mirror's normal";
    go->transform().SetLocalScale({0.4f, 1, 0.4f});
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = eng::PrimitiveType::Plane;
    // A material of its own for each mirror, so the texture and matrix read back through
    // MaterialOf were written by that mirror and no other.
    r->SetSharedMaterial(std::make_shared<eng::Material>("Mirror"));
    return go->AddComponent<MirrorReflection>();
  }
  eng::MeshRenderer* MakeCube(const std::string& name, Vector3 pos, float size = 1) {
    eng::GameObject* go = world().CreateObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale({size, size, size});
    return go->AddComponent<eng::MeshRenderer>();
  }
  // Needs a mirror with a renderer and a material still in place; both pointers are followed
  // unchecked.
  static eng::Material& MaterialOf(const MirrorReflection& m) {
    return *m.GetComponent<eng::MeshRenderer>()->sharedMaterial();
  }
  int ObjectsNamed(const std::string& prefix) {
    int n = 0;
    // A match found at position 0 means the name starts with the prefix, and the comparison adds 1
    // or 0. Only root objects are counted, so a reflection camera has to stand unparented to be
    // found.
    for (eng::GameObject* g : world().roots()) n += g->name().rfind(prefix, 0) == 0;
    return n;
  }
  std::unique_ptr<eng::Engine> engine;
};

TEST_F(Mirror, ReflectionMatrixMirrorsPointsInThePlane) {
  // A plane is (normal, d) with normal · p + d = 0, and the image of p is p - 2 (normal · p + d)
  // normal. For the wall x = 2, the point x = 5 is 3 away, so it lands at 5 - 6 = -1.
  struct Case {
    const char* what;
    Vector4 plane;
    Vector3 point, expected;
  } cases[] = {
      {"floor plane y = 0", {0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},
      {"wall x = 2 (d = -2)", {1, 0, 0, -2}, {5, 1, 1}, {-1, 1, 1}},
      {"a point on the plane stays", {1, 0, 0, -2}, {2, 7, -3}, {2, 7, -3}},
      {"slanted plane x + y = 0", {0.70710678f, 0.70710678f, 0, 0}, {1, 0, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Matrix4x4 r = MirrorReflection::CalculateReflectionMatrix(c.plane);
    // With w = 1 the matrix's translation takes part, which the wall case needs because its plane
    // misses the origin.
    const Vector3 got(r * Vector4(c.point, 1));
    EXPECT_NEAR(glm::length(got - c.expected), 0, 1e-5f) << got.x << "," << got.y << "," << got.z;
    EXPECT_NEAR(glm::determinant(r), -1, 1e-5f) << "a reflection turns the winding";
    // Mirroring twice must bring every point back, so the square is the identity.
    const Matrix4x4 twice = r * r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(twice[i][j], i == j ? 1.f : 0.f, 1e-5f);
  }
}

TEST_F(Mirror, ObliqueNearPlaneLeavesNothingBehindTheMirror) {
  // A camera looking slantwise at a mirror; the reflection camera looks
  // through the mirror from behind it, so what stands behind the mirror is
  // between the reflection camera and the mirror.
  eng::Camera* cam = MakeCamera("Main Camera", {1, 0.5f, -5}, {5, -10, 0}, "MainCamera");
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  // The mirror stands at z = 2 and faces -z: the cube at z = -1 is before it, the one at z = 4
  // behind the wall.
  eng::MeshRenderer* reflected = MakeCube("InFront", {0, 0, -1}, 0.5f);
  eng::MeshRenderer* behind = MakeCube("BehindTheWall", {0, 0, 4}, 0.5f);
  // Rendering has to come before the lookup, because the mirror makes its reflection camera during
  // the pass.
  cam->Render();
  eng::Camera* rc = mirror->ReflectionCameraFor(*cam);
  ASSERT_NE(rc, nullptr);

  auto visible = [&](eng::MeshRenderer* r) {
    for (eng::MeshRenderer* v : rc->VisibleRenderers())
      if (v == r) return true;
    return false;
  };
  // This check also keeps the next one honest: an empty list of visible renderers would pass the
  // second but fail here.
  EXPECT_TRUE(visible(reflected)) << "what stands in front of the mirror is in its reflection";
  EXPECT_FALSE(visible(behind)) << "what stands behind the mirror is not";

  // Point by point: a grid of points on both sides of the plane, all inside
  // the ordinary (not oblique) view of the reflection camera.
  const Matrix4x4 oblique = rc->projectionMatrix() * rc->worldToCameraMatrix();
  // Same view, but the ordinary projection of the drawing camera, so the two matrices differ in
  // nothing but the projection under test.
  const Matrix4x4 plain = cam->projectionMatrix() * rc->worldToCameraMatrix();
  int behindSeenPlain = 0, frontKept = 0, frontInView = 0;
  // The steps are exact in binary, so the loops reach their end values: 7 by 5 by 37 points, 1295
  // in all.
  for (float x = -1.5f; x <= 1.5f; x += 0.5f)
    for (float y = -1; y <= 1; y += 0.5f)
      for (float z = -3; z <= 6; z += 0.25f) {
        const Vector4 p(x, y, z, 1);
        const Vector4 c = plain * p;
        // Clip space before the divide: a point is in view when w is positive and x, y and z each
        // lie within -w to w.
        const bool inPlainView = c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
        if (!inPlainView) continue;
        const Vector4 o = oblique * p;
        // The near plane is z = -w in clip space, so a point at or beyond it survives the near
        // cut.
        const bool pastNear = o.z >= -o.w;
        // The clip plane stands m_ClipPlaneOffset in front of the mirror (towards -z).
        if (z > 2 + 1e-3f) {
          // Points between the clip plane and the mirror's own plane, with a 0.001 margin at
          // either side, fall in neither branch and are not judged.
          behindSeenPlain += 1;
          EXPECT_FALSE(pastNear) << "behind the mirror yet drawn: " << x << "," << y << "," << z;
        } else if (z < 2 - mirror->m_ClipPlaneOffset - 1e-3f) {
          frontInView += 1;
          frontKept += pastNear;
        }
      }
  // Without these lower bounds a grid that missed the view would pass with nothing tested.
  EXPECT_GT(behindSeenPlain, 20) << "the plain projection would show what is behind the mirror";
  EXPECT_GT(frontInView, 20);
  EXPECT_EQ(frontKept, frontInView) << "the near plane cuts only behind the mirror";
}

TEST_F(Mirror, EachCameraGetsItsOwnReflectionCameraKeptAcrossFrames) {
  eng::Camera* first = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
  eng::Camera* second = MakeCamera("Side Camera", {1, 0, -4}, {0, -10, 0});
  // Three different far planes, 150, 30 and the mirror's 60, so each value read back below tells
  // where it came from.
  first->farClipPlane = 150;
  second->farClipPlane = 30;
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  mirror->zFarPlane = 60;
  engine->Frame(0.02f);  // no window: nothing draws by itself
  EXPECT_TRUE(mirror->m_ReflectionCameras.empty());

  first->Render();
  ASSERT_EQ(mirror->m_ReflectionCameras.size(), 1u);
  eng::Camera* forFirst = mirror->ReflectionCameraFor(*first);
  ASSERT_NE(forFirst, nullptr);
  // The name joins the ids of the mirror and of the drawing camera, which keeps the name distinct
  // for each pair.
  const std::string name = "Mirror Refl Camera id" + std::to_string(mirror->GetInstanceID()) + " for " +
                           std::to_string(first->GetInstanceID());
  EXPECT_EQ(forFirst->gameObject().name(), name);
  EXPECT_FALSE(forFirst->enabled()) << "never drawn by the renderer's own camera loop";
  EXPECT_NE(forFirst->GetComponent<eng::Skybox>(), nullptr);
  EXPECT_NE(forFirst->GetComponent<eng::FlareLayer>(), nullptr);
  EXPECT_EQ(forFirst->targetTexture, mirror->m_ReflectionTexture);
  EXPECT_EQ(forFirst->farClipPlane, 60) << "the mirror's far plane";
  // All layers but the mirrors' own: one bit is set at the layer's index, then the mask is turned
  // over.
  EXPECT_EQ(forFirst->cullingMask, ~(1 << MirrorReflection::kMirrorLayer));

  second->Render();
  ASSERT_EQ(mirror->m_ReflectionCameras.size(), 2u);
  eng::Camera* forSecond = mirror->ReflectionCameraFor(*second);
  ASSERT_NE(forSecond, nullptr);
  EXPECT_NE(forSecond, forFirst);
  EXPECT_EQ(second->farClipPlane, 150) << "a drawing camera takes the main camera's far plane";

  for (int i = 0; i < 3; ++i) {
    engine->Frame(0.02f);
    first->Render();
    second->Render();
  }
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u);
  EXPECT_EQ(mirror->ReflectionCameraFor(*first), forFirst) << "reused on later frames";
  EXPECT_EQ(mirror->ReflectionCameraFor(*second), forSecond);
  // Counted in the world and not in the mirror's map, so a reflection camera that was dropped from
  // the map but left in the scene would show.
  EXPECT_EQ(ObjectsNamed("Mirror Refl Camera"), 2);
}

TEST_F(Mirror, ANewTextureSizeRebuildsTheTextureBeforeTheNextReflection) {
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  cam->Render();
  // Holding a share keeps the texture object alive after the mirror lets it go, so destroyed() can
  // still be asked of it below.
  std::shared_ptr<eng::RenderTexture> old = mirror->m_ReflectionTexture;
  ASSERT_TRUE(old);
  EXPECT_EQ(old->width(), 256);
  EXPECT_EQ(old->height(), 256);
  EXPECT_EQ(old->depth(), 16);
  EXPECT_TRUE(old->isPowerOfTwo);
  EXPECT_EQ(old->name, "__MirrorReflection" + std::to_string(mirror->GetInstanceID()));
  EXPECT_EQ(MaterialOf(*mirror).GetTexture("_ReflectionTex").renderTexture, old);

  cam->Render();
  EXPECT_EQ(mirror->m_ReflectionTexture, old) << "the same size keeps the texture";

  // Setting the size does nothing by itself; the next pass compares it with the size last built
  // and makes the new texture.
  mirror->m_TextureSize = 512;
  cam->Render();
  const auto& now = mirror->m_ReflectionTexture;
  ASSERT_TRUE(now);
  EXPECT_NE(now, old);
  EXPECT_EQ(now->width(), 512);
  EXPECT_EQ(mirror->m_OldReflectionTextureSize, 512);
  EXPECT_TRUE(old->destroyed()) << "the old texture is destroyed at once";
  EXPECT_EQ(mirror->ReflectionCameraFor(*cam)->targetTexture, now) << "the reflection drew into the new one";
  EXPECT_EQ(MaterialOf(*mirror).GetTexture("_ReflectionTex").renderTexture, now);
}

TEST_F(Mirror, AMirrorSeenInAnothersReflectionDoesNotRecurse) {
  // The camera sees the far mirror; the near one, behind the camera, shows
  // only in the far one's reflection. Both on a layer reflections draw.
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, 0}, {0, 0, 0}, "MainCamera");
  MirrorReflection* far = MakeMirror("Far mirror", 3);
  MirrorReflection* near = MakeMirror("Near mirror", -3, +1);
  // MakeMirror put both on the layer that reflections skip. Left there, the near mirror would
  // never be drawn in a reflection and the test would prove nothing about recursion.
  for (MirrorReflection* m : {far, near}) m->gameObject().SetLayer(0);
  auto* probe = MakeCube("Cube", {0, 0, 1.5f}, 0.5f)->gameObject().AddComponent<MirrorProbe>();
  auto* nearProbe = near->gameObject().AddComponent<MirrorProbe>();

  cam->Render();
  EXPECT_EQ(far->m_ReflectionCameras.size(), 1u);
  EXPECT_NE(far->ReflectionCameraFor(*cam), nullptr);
  // The camera at the origin looks along +z and has the near mirror behind it, so the single
  // record can come from the far mirror's reflection alone.
  ASSERT_EQ(nearProbe->seen.size(), 1u) << "the near mirror is in the far one's reflection";
  EXPECT_EQ(nearProbe->seen[0].camera, far->ReflectionCameraFor(*cam)->gameObject().name());
  EXPECT_TRUE(near->m_ReflectionCameras.empty()) << "it does not update inside a reflection";
  EXPECT_EQ(ObjectsNamed("Mirror Refl Camera"), 1);
  EXPECT_EQ(probe->seen.size(), 2u) << "drawn once by the camera and once in the reflection";
}

TEST_F(Mirror, WhileTheReflectionDrawsPixelLightsAreOffAndTheWindingInverted) {
  struct Case {
    bool disableLights;
    int lightsDuring;
  } cases[] = {{true, 0}, {false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disableLights);
    // 3 differs from 0, so a count switched off, left alone or not given back can be told apart.
    eng::QualitySettings::SetPixelLightCount(3);
    eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
    MirrorReflection* mirror = MakeMirror("Mirror", 2);
    mirror->m_DisablePixelLights = c.disableLights;
    auto* probe = MakeCube("Cube", {0, 0, 0}, 0.5f)->gameObject().AddComponent<MirrorProbe>();
    cam->Render();
    // The probe is drawn by the main camera as well; the name picks out the records made during
    // the reflection.
    const std::string rcName = mirror->ReflectionCameraFor(*cam)->gameObject().name();
    bool inReflection = false;
    for (const auto& s : probe->seen) {
      if (s.camera != rcName) continue;
      inReflection = true;
      EXPECT_EQ(s.pixelLights, c.lightsDuring);
      EXPECT_TRUE(s.inverted);
    }
    // The loop above checks nothing if no record matches, so this makes sure that the cube was in
    // the reflection.
    EXPECT_TRUE(inReflection);
    EXPECT_EQ(eng::QualitySettings::pixelLightCount(), 3) << "given back after the pass";
    EXPECT_FALSE(eng::GL::invertCulling());
    // Clears the round's objects, so the next one starts without a second main camera or an older
    // mirror.
    for (eng::GameObject* g : world().roots()) world().DestroyImmediate(g);
  }
  // The light count is class-wide and outlives the fixture, so the test does not leave its own 3
  // behind.
  eng::QualitySettings::SetPixelLightCount(4);
}

TEST_F(Mirror, ProjectionMatrixUndoesTheSurfacesScaleRelativeToItsWidth) {
  struct Case {
    // Each factor is the x scale divided by that axis's scale: (3, 1.5, 0.5) gives (1, 2, 6), and
    // scale times factor is then 3 on all axes.
    Vector3 scale, factors;
  } cases[] = {{{2, 1, 1}, {1, 2, 2}}, {{1, 1, 1}, {1, 1, 1}}, {{3, 1.5f, 0.5f}, {1, 2, 6}}};
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  eng::Transform& t = mirror->transform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.x);
    t.SetLocalScale(c.scale);
    cam->Render();
    EXPECT_FLOAT_EQ(mirror->custom_scale, c.scale.x);
    // Takes clip coordinates from -1..1 to the texture's 0..1 by halving, then adding a half: -1
    // becomes 0 and 1 becomes 1.
    const Matrix4x4 toTexture = glm::scale(glm::translate(Matrix4x4(1.f), Vector3(0.5f)), Vector3(0.5f));
    const Matrix4x4 expected = toTexture * cam->projectionMatrix() * cam->worldToCameraMatrix() *
                               t.localToWorldMatrix() * glm::scale(Matrix4x4(1.f), c.factors);
    const Matrix4x4 got = MaterialOf(*mirror).GetMatrix("_ProjMatrix");
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], expected[i][j], 1e-4f) << i << "," << j;
  }
  // Unscaled, a corner of the surface lands on the texture where the camera sees it.
  t.SetLocalScale({1, 1, 1});
  cam->Render();
  const Vector3 corner(0.5f, 0, 0.5f);
  // The matrix gives homogeneous coordinates, so the divide by w below must come before comparing
  // with the viewport point.
  const Vector4 uv = MaterialOf(*mirror).GetMatrix("_ProjMatrix") * Vector4(corner, 1);
  const Vector3 vp = cam->WorldToViewportPoint(t.TransformPoint(corner));
  EXPECT_NEAR(uv.x / uv.w, vp.x, 1e-4f);
  EXPECT_NEAR(uv.y / uv.w, vp.y, 1e-4f);
}

TEST_F(Mirror, NothingHappensWithoutAnEnabledRendererAMaterialOrACamera) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*spoil)(MirrorReflection&);
  } cases[] = {
      {"renderer disabled", [](MirrorReflection& m) { m.GetComponent<eng::MeshRenderer>()->SetEnabled(false); }},
      {"no material", [](MirrorReflection& m) { m.GetComponent<eng::MeshRenderer>()->SetSharedMaterial(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
    MirrorReflection* mirror = MakeMirror("Mirror", 2);
    c.spoil(*mirror);
    cam->Render();
    // Reaches the mirror's own checks even where the renderer would skip the surface and never
    // tell it.
    mirror->OnWillRenderObject();  // as if told directly, too
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    for (eng::GameObject* g : world().roots()) world().DestroyImmediate(g);
  }
  // Outside any camera's rendering there is no camera to reflect.
  MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  // The world does have a main camera here; what is missing is a current one, because no Render
  // call is under way.
  mirror->OnWillRenderObject();
  EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
}

TEST_F(Mirror, DisablingFreesTheTextureAndTheCamerasAndEnablingBuildsThemAgain) {
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
  eng::Camera* second = MakeCamera("Side Camera", {1, 0, -4}, {0, -10, 0});
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  cam->Render();
  second->Render();
  std::shared_ptr<eng::RenderTexture> texture = mirror->m_ReflectionTexture;
  // The Ref turns false once its camera is freed, so it can be tested after the frame, where a
  // plain pointer would dangle.
  eng::Ref<eng::Camera> rc(mirror->ReflectionCameraFor(*cam));

  mirror->SetEnabled(false);
  EXPECT_FALSE(mirror->m_ReflectionTexture);
  EXPECT_TRUE(texture->destroyed());
  EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
  // The camera object still exists at this point and is merely inactive; the frame run below frees
  // it.
  EXPECT_FALSE(rc->gameObject().activeSelf()) << "out of the scene at once";
  cam->Render();
  EXPECT_TRUE(mirror->m_ReflectionCameras.empty()) << "a disabled mirror reflects nothing";
  engine->Frame(0.02f);
  EXPECT_FALSE(rc) << "freed by the end of the frame";
  EXPECT_EQ(ObjectsNamed("Mirror Refl Camera"), 0);

  mirror->SetEnabled(true);
  // The texture and the camera are built again in a pass, so enabling has to be followed by a
  // render before they are looked at.
  cam->Render();
  ASSERT_TRUE(mirror->m_ReflectionTexture);
  EXPECT_FALSE(mirror->m_ReflectionTexture->destroyed());
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
  EXPECT_EQ(ObjectsNamed("Mirror Refl Camera"), 1);
}

TEST_F(Mirror, ACameraDestroyedTakesItsReflectionCameraWithIt) {
  eng::Camera* cam = MakeCamera("Main Camera", {0, 0, -5}, {0, 0, 0}, "MainCamera");
  eng::Camera* passing = MakeCamera("Passing Camera", {1, 0, -4}, {0, -10, 0});
  MirrorReflection* mirror = MakeMirror("Mirror", 2);
  passing->Render();
  // The mirror still has an entry for this camera from the pass just done. The pointer passing is
  // dead from here on.
  world().DestroyImmediate(&passing->gameObject());
  cam->Render();
  engine->Frame(0.02f);
  // One entry and one object, both for the camera that is left; a stale pair kept for the
  // destroyed one would make each count 2.
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
  EXPECT_EQ(ObjectsNamed("Mirror Refl Camera"), 1);
}

}  // namespace
