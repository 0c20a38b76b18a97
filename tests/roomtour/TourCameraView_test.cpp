// The player always sees the room-tour drone: through the first two areas of
// a visit, as the autoplay pilot flies them past walls, doorways and shelves,
// the chase camera has the drone inside its view with nothing solid between
// the two, and its near plane never cuts into a wall or a piece of furniture.
#include <cmath>
#include <string>

#include "TourFixture.h"
#include "autoplay/TourPilot.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "roomtour/kontroller.h"
#include "tests/demo/DroneInView.h"

namespace {

// Empty when the main camera's near plane is clear of every solid collider.
std::string WhyNearPlaneInside(eng::Transform& drone) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return "no main camera";
  // The sphere round the camera that holds the whole near plane.
  const float halfH = cam->nearClipPlane * std::tan(glm::radians(cam->fieldOfView) / 2);
  const float aspect = cam->aspect();
  const float reach = std::sqrt(cam->nearClipPlane * cam->nearClipPlane + halfH * halfH * (1 + aspect * aspect));
  for (eng::Collider* c :
       eng::Physics::OverlapSphere(cam->transform().position(), reach, eng::Physics::AllLayers, eng::QueryTriggers::Ignore))
    if (!c->transform().IsChildOf(drone)) return "the near plane cuts into \"" + c->gameObject().name() + "\"";
  return "";
}

TEST(TourCameraView, TheChaseCameraSeesTheDroneThroughTheFirstTwoAreas) {
  TourRun run;
  run.Open("menu");
  auto* pilot = run.engine->world().CreateObject("TourPilot")->AddComponent<TourPilot>();
  pilot->quitWhenDone = false;
  pilot->replayLevels = false;
  eng::Ref<TourPilot> ref(pilot);
  int flown = 0, hidden = 0, clipped = 0;
  std::string firstHidden, firstClipped;
  // Levels 0 to 11, the first two areas: tables and shelves by the walls, the doorways between rooms.
  for (int i = 0; i < 40000 && ref.get() && !ref->finished() && ref->highestCompleted() < 11; ++i) {
    run.Step();
    kontroller* k = eng::FindObjectOfType<kontroller>();
    if (!k || !k->can_play || k->isgp || k->isgo || k->cam_state == 2) continue;
    ++flown;
    const std::string at = "frame " + std::to_string(i) + " (level " + std::to_string(k->desi_lvl) + "): ";
    if (std::string why = demo::WhyDroneHidden(k->transform()); !why.empty()) {
      if (hidden++ == 0) firstHidden = at + why;
    }
    if (std::string why = WhyNearPlaneInside(k->transform()); !why.empty()) {
      if (clipped++ == 0) firstClipped = at + why;
    }
  }
  ASSERT_NE(ref.get(), nullptr);
  EXPECT_EQ(ref->failure(), "");
  ASSERT_GE(ref->highestCompleted(), 11);
  ASSERT_GT(flown, 1000);
  EXPECT_EQ(hidden, 0) << hidden << " of " << flown << " frames; the first at " << firstHidden;
  EXPECT_EQ(clipped, 0) << clipped << " of " << flown << " frames; the first at " << firstClipped;
}

}  // namespace
