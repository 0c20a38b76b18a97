// The room-tour chase camera keeps its distance from walls, not only from the
// one between it and the drone: a wall beside the line of sight, a lintel it
// would rise into at a slant, a wall just behind where it wants to be, and a
// drone backed up against a wall all leave the camera clear of the wall with
// the drone in view.
#include <string>

#include "PlayFixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "roomtour/TourChaseCam.h"
#include "tests/demo/DroneInView.h"

namespace {

// A drone facing +z at the origin (no collider of its own), its rig, and one solid box.
std::string ChaseScene(const std::string& boxAt, const std::string& boxSize) {
  return "objects:\n"
         "  - name: Drone\n"
         "  - name: Rig\n"
         "    position: [0, 1.6, -3.2]\n"
         "    components:\n"
         "      - {type: TourChaseCam, drone: /Drone, view: /Rig/View, smoothRate: 1000}\n"
         "    children:\n"
         "      - name: View\n"
         "        tag: MainCamera\n"
         "        components:\n"
         "          - {type: Camera, fieldOfView: 60, nearClipPlane: 0.05}\n"
         "  - name: Box\n"
         "    position: " + boxAt + "\n"
         "    components:\n"
         "      - {type: BoxCollider, size: " + boxSize + "}\n";
}

bool SolidWithin(eng::Vector3 at, float r) {
  return !eng::Physics::OverlapSphere(at, r, eng::Physics::AllLayers, eng::QueryTriggers::Ignore).empty();
}

}  // namespace

TEST_F(PlayFixture, ChaseCameraKeepsItsMarginFromWallsAroundItAndSeesTheDrone) {
  const float margin = TourChaseCam{}.wallMargin;
  struct Case {
    const char* what;
    const char* at;
    const char* size;
    float clear;  // nothing solid this close to the camera
  } cases[] = {
      // The drone flies 0.15 from a wall on its left: the camera behind it would scrape along it.
      {"wall beside", "[-0.65, 0, 0]", "[1, 10, 20]", margin - 0.01f},
      // A slab 1 above the drone: the camera, rising behind it, meets it at a slant.
      {"lintel above", "[0, 1.5, -2]", "[4, 1, 2]", margin - 0.01f},
      // A wall 0.05 behind the camera's place: not in the way, but the near plane all but touches it.
      {"wall just behind", "[0, 0, -3.75]", "[10, 10, 1]", margin - 0.01f},
      // The drone backed up to 0.2 from a wall: the camera comes in front of it, close to the drone.
      {"drone against a wall", "[0, 0, -0.7]", "[10, 10, 1]", 0.06f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world().UnloadScene();
    Load(ChaseScene(c.at, c.size));
    Step(3);
    eng::GameObject* drone = Obj("/Drone");
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(demo::WhyDroneHidden(drone->transform()), "");
    EXPECT_FALSE(SolidWithin(cam->transform().position(), c.clear))
        << "camera at " << cam->transform().position().x << ", " << cam->transform().position().y << ", "
        << cam->transform().position().z;
  }
}
