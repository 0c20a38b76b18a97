/*
 * Checks how a camera maps between world, viewport and screen, which camera counts as the main
 * one, and which renderers a camera sees and notifies. The mapping tests project a point whose
 * place in the camera's own frame is known and bring it back, over a shared table of poses. The
 * selection tests enable, hide, retag and destroy cameras and ask again after each change, so the
 * order of their steps matters. The last test logs, through a probe component, which camera is
 * current while one render runs inside another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"

using namespace eng;

namespace {

// Takes away the part of d that lies along the ray and measures what is left, which is right only
// for a direction of length 1. For a ray from the origin along z and p = (3, 0, 7), the part along
// it is 7 and the distance is 3. It measures to the whole line, so a point behind the origin can
// also give 0.
float DistanceToRay(const Ray& r, Vector3 p) {
  const Vector3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

// The angles are in degrees, and rect is in fractions of the screen: {0.5, 0, 0.5, 1} starts
// halfway across and is half as wide. what names the pose in a failure message.
struct Pose {
  const char* what;
  Vector3 position;
  Vector3 euler;
  bool orthographic;
  Rect rect;
};

const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
    {"turned and raised", {1, 2, -5}, {-20, 30, 0}, false, {0, 0, 1, 1}},
    {"rolled", {3, -1, 2}, {10, 200, 45}, false, {0, 0, 1, 1}},
    {"orthographic", {0, 5, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
    {"in the right half of the screen", {0, 1, -3}, {5, -10, 0}, false, {0.5f, 0, 0.5f, 1}},
};

}  // namespace

TEST_F(RenderTest, ScreenPointsAndRaysRoundTripForEveryPose) {
  // Each offset has a z above 0, so the points lie in front of the camera in any pose.
  const Vector3 offsets[] = {{0, 0, 4}, {1.5f, -0.7f, 6}, {-2, 1, 10}, {0.3f, 0.2f, 1}};
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.what);
    Camera* cam = MakeCamera("Cam", pose.position, pose.euler);
    cam->orthographic = pose.orthographic;
    cam->rect = pose.rect;
    for (Vector3 local : offsets) {
      // A point in front of the camera, in its own frame.
      const Vector3 p = cam->transform().TransformPoint(local);
      const Vector3 s = cam->WorldToScreenPoint(p);
      EXPECT_NEAR(s.z, local.z, 1e-3f) << "z is the distance along the view axis";
      // s still carries its depth in z; the ray check holds for a point anywhere along the ray,
      // while ScreenToWorldPoint below needs that depth to find the one point.
      const Ray ray = cam->ScreenPointToRay(s);
      EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
      // DistanceToRay cannot tell front from back, so the direction is checked on its own.
      EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.f) << "the ray points into the scene";
      const Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_LT(glm::length(back - p), 1e-3f);
      const Vector3 vp = cam->WorldToViewportPoint(p);
      EXPECT_LT(glm::length(cam->ViewportToWorldPoint(vp) - p), 1e-3f);
    }
    // Each pose gets a camera of its own, and the old one goes before the next is made.
    world().DestroyImmediate(&cam->gameObject());
  }
}

TEST_F(RenderTest, PointOnTheViewAxisProjectsToTheCentreOfTheCameraRect) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.what);
    Camera* cam = MakeCamera("Cam", pose.position, pose.euler);
    cam->orthographic = pose.orthographic;
    cam->rect = pose.rect;
    const Vector3 p = cam->transform().position() + cam->transform().forward() * 7.f;
    const Vector3 s = cam->WorldToScreenPoint(p);
    const Rect pr = cam->pixelRect();
    // The centre is that of the camera's own rect, not of the screen. On the 800 by 600 screen the
    // right-half pose has a rect from x = 400 with a width of 400, so the point lands at x = 600.
    EXPECT_NEAR(s.x, pr.x + pr.width / 2, 1e-2f);
    EXPECT_NEAR(s.y, pr.y + pr.height / 2, 1e-2f);
    EXPECT_NEAR(s.z, 7.f, 1e-3f);
    const Vector3 vp = cam->WorldToViewportPoint(p);
    // Viewport coordinates are relative to the camera's rect, so the centre is 0.5 even for the
    // pose that fills half the screen.
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
    // And back: the viewport centre at depth 7 is that point.
    EXPECT_LT(glm::length(cam->ViewportToWorldPoint({0.5f, 0.5f, 7.f}) - p), 1e-3f);
    world().DestroyImmediate(&cam->gameObject());
  }
}

TEST_F(RenderTest, ScreenAxesRunRightAndUpFromTheBottomLeft) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0});
  const Vector3 centre = cam->WorldToScreenPoint({0, 0, 5});
  const Vector3 right = cam->WorldToScreenPoint({1, 0, 5});
  const Vector3 up = cam->WorldToScreenPoint({0, 1, 5});
  // The margin of 1 asks for a shift of more than a pixel, so rounding alone cannot pass.
  EXPECT_GT(right.x, centre.x + 1);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);
  EXPECT_GT(up.y, centre.y + 1);
  EXPECT_NEAR(up.x, centre.x, 1e-3f);
  // The vertical field of view spans the screen height: a point at the top
  // edge of the view lands on the top row.
  const float halfHeight = 5.f * std::tan(glm::radians(cam->fieldOfView / 2));
  EXPECT_NEAR(cam->WorldToScreenPoint({0, halfHeight, 5}).y, 600.f, 0.05f);
  EXPECT_NEAR(cam->aspect(), 800.f / 600.f, 1e-5f);
  // The bottom-left pixel's ray leans left and down.
  const Ray corner = cam->ScreenPointToRay({0, 0, 0});
  EXPECT_LT(corner.direction.x, 0);
  EXPECT_LT(corner.direction.y, 0);
  EXPECT_GT(corner.direction.z, 0);
}

TEST_F(RenderTest, TargetTextureSetsThePixelRectAndAspect) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0});
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_EQ(cam->pixelHeight(), 128);
  // With a target texture the size comes from the texture, not the screen: 256 / 128 = 2, and the
  // centre below is at (128, 64).
  EXPECT_NEAR(cam->aspect(), 2.f, 1e-6f);
  const Vector3 s = cam->WorldToScreenPoint({0, 0, 3});
  EXPECT_NEAR(s.x, 128, 1e-2f);
  EXPECT_NEAR(s.y, 64, 1e-2f);
  // A set aspect wins over the one worked out from the pixel size until ResetAspect brings that
  // back.
  cam->SetAspect(1.f);
  EXPECT_NEAR(cam->aspect(), 1.f, 1e-6f);
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 2.f, 1e-6f);
}

TEST_F(RenderTest, SetMatricesHoldUntilResetThenFollowTheTransform) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0});
  const Matrix4x4 fixedView = cam->worldToCameraMatrix();
  const Matrix4x4 fixedProj = glm::perspectiveRH_NO(glm::radians(90.f), 1.f, 0.1f, 50.f);
  cam->SetWorldToCameraMatrix(fixedView);
  cam->SetProjectionMatrix(fixedProj);
  // Both sources of the matrices change after the matrices were set, so a camera that still worked
  // them out would give different ones.
  cam->transform().SetPosition({10, 0, 0});
  cam->fieldOfView = 30;
  EXPECT_EQ(cam->worldToCameraMatrix(), fixedView) << "a set view ignores the moved transform";
  EXPECT_EQ(cam->projectionMatrix(), fixedProj) << "a set projection ignores the field of view";
  // Screen math uses the set matrices: the old axis still hits the centre.
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 5}).x, 0.5f, 1e-4f);

  cam->ResetWorldToCameraMatrix();
  cam->ResetProjectionMatrix();
  // After the reset the view follows the transform again, so the axis now runs through x = 10.
  EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 5}).x, 0.5f, 1e-4f);
  // Half of the 30 degree field of view is 15 degrees, so at depth 5 the top edge is 5 * tan(15°),
  // about 1.34, above the axis, and maps to viewport y = 1.
  const float halfHeight = 5.f * std::tan(glm::radians(15.f));
  EXPECT_NEAR(cam->WorldToViewportPoint({10, halfHeight, 5}).y, 1.f, 1e-4f);
  // Camera space looks down -z.
  const Vector4 inView = cam->worldToCameraMatrix() * Vector4(10, 0, 5, 1);
  EXPECT_NEAR(inView.z, -5.f, 1e-4f);
}

TEST_F(RenderTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera("Other", {0, 0, 0});
  Camera* mainCam = MakeCamera("Main", {0, 0, 0}, {0, 0, 0}, "MainCamera");
  EXPECT_EQ(Camera::main(), mainCam);
  EXPECT_EQ(Camera::allCamerasCount(), 2);

  mainCam->SetEnabled(false);
  // Disabling takes the camera out of both main() and allCameras(); the other camera has no
  // MainCamera tag and does not step in.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
  mainCam->SetEnabled(true);
  mainCam->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "a camera on a hidden object does not count";
  EXPECT_EQ(Camera::allCamerasCount(), 1);

  // The answer is kept between calls: showing, retagging and destroying renew it.
  mainCam->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), mainCam);
  mainCam->gameObject().SetTag("Untagged");
  other->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), other) << "the camera switch retags";
  world().DestroyImmediate(&other->gameObject());
  // mainCam is still enabled and shown, but it was retagged above, so no camera qualifies.
  EXPECT_EQ(Camera::main(), nullptr);
}

// Several cameras tagged "MainCamera": the first of allCameras() wins, that is
// the earliest made object, and on one object its first enabled camera.
TEST_F(RenderTest, MainCameraIsTheFirstTaggedOneInCreationOrder) {
  Camera* early = MakeCamera("Early", {0, 0, 0});
  Camera* tagged = MakeCamera("Tagged", {0, 0, 0}, {0, 0, 0}, "MainCamera");
  Camera* late = MakeCamera("Late", {0, 0, 0}, {0, 0, 0}, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  early->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), early) << "a retagged object keeps its place in creation order";
  // This camera is made after tagged and late, yet it comes before them below: the order goes by
  // the object's age, not the component's.
  Camera* second = early->gameObject().AddComponent<Camera>();
  early->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second) << "the same object's next camera";
  // Destroying the object takes both of its cameras with it, as the list at the end shows.
  world().DestroyImmediate(&early->gameObject());
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), late);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{late});
}

TEST_F(RenderTest, VisibleRenderersHonourLayersEnabledAndTheViewVolume) {
  // The camera looks along +z from z = -5, so Behind at z = -10 is at its back and FarAside is
  // well out to the side.
  Camera* cam = MakeCamera("Cam", {0, 0, -5});
  MeshRenderer* front = MakeShape("Front", PrimitiveType::Cube, {0, 0, 0});
  MeshRenderer* layered = MakeShape("Layered", PrimitiveType::Sphere, {1, 0, 0}, 4);
  MakeShape("Behind", PrimitiveType::Cube, {0, 0, -10});
  MakeShape("FarAside", PrimitiveType::Cube, {100, 0, 0});
  MeshRenderer* off = MakeShape("Off", PrimitiveType::Cube, {-1, 0, 0});
  off->SetEnabled(false);
  // A big plane whose centre is out of view but whose edge reaches in.
  MeshRenderer* plane = MakeShape("Floor", PrimitiveType::Plane, {0, -1, -9});
  // The plane is 10 across before scaling, so it now reaches 15 either way along z, from -24 to 6,
  // and passes under the camera into view. A test of its centre alone, at z = -9, would drop it.
  plane->transform().SetLocalScale({3, 1, 3});

  auto seen = cam->VisibleRenderers();
  // The vectors are compared in order, so the renderers must come in the order they were made.
  EXPECT_EQ(seen, (std::vector<MeshRenderer*>{front, layered, plane}));

  // Bit n of the mask stands for layer n: this leaves out layer 4 alone, and 1 << 4 further down
  // keeps nothing else.
  cam->cullingMask = ~(1 << 4);
  seen = cam->VisibleRenderers();
  EXPECT_EQ(seen, (std::vector<MeshRenderer*>{front, plane}));
  cam->cullingMask = 1 << 4;
  EXPECT_EQ(cam->VisibleRenderers(), std::vector<MeshRenderer*>{layered});
}

// Notes which camera was rendering when it was asked, and optionally renders
// another camera from inside (as a reflection does).
struct RenderProbe : Component {
  // Shared by all probes, so the entries of nested renders come out in one sequence; a test has to
  // clear it first.
  static std::vector<std::string> seen;
  Ref<Camera> nested;
  void OnWillRenderObject() {
    Camera* cur = Camera::current();
    seen.push_back(cur ? cur->name() : "none");
    if (Camera* n = nested.get()) {
      // The inner camera sees the same object and calls this method again. Without clearing the
      // reference first, each call would start another render and the recursion would not end.
      nested.reset();  // render the inner camera once
      n->Render();
      // Logs the current camera once more, to show that the inner render gave the outer one its
      // place back.
      seen.push_back("after:" + (Camera::current() ? Camera::current()->name() : std::string("none")));
    }
  }
};
std::vector<std::string> RenderProbe::seen;
DH_COMPONENT(RenderProbe) { t.method("OnWillRenderObject", &RenderProbe::OnWillRenderObject); }

TEST_F(RenderTest, RenderNotifiesVisibleRenderersWithTheRenderingCameraCurrent) {
  RenderProbe::seen.clear();
  Camera* outer = MakeCamera("Outer", {0, 0, -5});
  Camera* inner = MakeCamera("Inner", {0, 0, -5});
  inner->SetEnabled(false);  // a disabled camera still renders when asked
  MeshRenderer* cube = MakeShape("Cube", PrimitiveType::Cube, {0, 0, 0});
  auto* probe = cube->gameObject().AddComponent<RenderProbe>();
  probe->nested = Ref<Camera>(inner);
  MeshRenderer* hidden = MakeShape("Hidden", PrimitiveType::Cube, {0, 0, 0}, 5);
  hidden->gameObject().AddComponent<RenderProbe>();
  // Layer 5 is hidden from both cameras, so the second probe must add nothing to the log.
  outer->cullingMask = inner->cullingMask = ~(1 << 5);

  EXPECT_EQ(Camera::current(), nullptr);
  outer->Render();
  // The outer render reaches the cube and logs Outer, the nested one logs Inner with its reference
  // already cleared, and control then returns to the first call, which logs after:Outer.
  EXPECT_EQ(RenderProbe::seen, (std::vector<std::string>{"Outer", "Inner", "after:Outer"}));
  EXPECT_EQ(Camera::current(), nullptr);
  EXPECT_TRUE(cube->isVisible());
  EXPECT_FALSE(hidden->isVisible());
}
