// The camera rig (chase follow, the camera list and its switch, one camera
// always on) and the target indicator (view kind, crosshair, markers).
#include <cmath>
#include <string>

#include "AirFixture.h"
#include "aircombat/FlightView.h"
#include "aircombat/Indicator.h"
#include "aircombat/PlayerManager.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

const char* kRig = R"(objects:
  - name: Player
    components:
      - type: Indicator
        TargetTag: [Enemy]
        NavTexture: [air_marker_enemy]
        Crosshair: air_crosshair
        Crosshair_in: air_crosshair_in
      - type: PlayerManager
    children:
      - name: Cockpit
        position: [0, 0.8, 1]
        components:
          - type: Camera
            enabled: false
  - name: Chase
    tag: MainCamera
    position: [0, 5, -10]
    components:
      - type: Camera
      - type: FlightView
)";

class CameraRig : public AirFixture {
 protected:
  FlightView& view() { return Comp<FlightView>("/Chase"); }
  eng::Camera& chase() { return Comp<eng::Camera>("/Chase"); }
  eng::Camera& cockpit() { return Comp<eng::Camera>("/Player/Cockpit"); }
  Indicator& indicator() { return Comp<Indicator>("/Player"); }
  // Pictures of that name in this frame's interface drawing.
  int Drawn(const std::string& picture) {
    int n = 0;
    for (const auto& item : ui->drawList()) n += item.pictureName == picture;
    return n;
  }
};

TEST_F(CameraRig, TheListHoldsTheChaseCameraThenTheCockpitCameras) {
  Load(kRig);
  Frame();
  ASSERT_EQ(view().Cameras.size(), 2u);
  EXPECT_EQ(view().Cameras[0].get(), Obj("/Chase"));
  EXPECT_EQ(view().Cameras[1].get(), Obj("/Player/Cockpit"));
  EXPECT_EQ(view().Target.get(), Obj("/Player")) << "found through the player's marker";
}

TEST_F(CameraRig, TheChaseCameraClosesInFasterTheFurtherItLags) {
  Load(kRig);
  Frame();
  // Settled offset: behind and above the aircraft, 10 back and 5 up.
  view().positionTargetUp = {0, 0.5f, -1};
  const eng::Vector3 goal{0, 5, -10};
  for (float lag : {5.f, 10.f, 20.f, 200.f}) {
    SCOPED_TRACE(lag);
    Obj("/Chase")->transform().SetPosition(goal + eng::Vector3(lag, 0, 0));
    Frame();
    const float left = glm::distance(Obj("/Chase")->transform().position(), goal);
    const float fraction = std::min(1.f, kDt * lag * view().FollowSpeedMult);
    EXPECT_NEAR(left, lag * (1.f - fraction), 1e-3f);
  }
  // It looks at a point ahead of the nose (turned before it moves, so from
  // where it was: settled at the goal, that is the goal).
  Frame();
  const eng::Vector3 aim = glm::normalize(eng::Vector3(0, 0, 10) - Obj("/Chase")->transform().position());
  EXPECT_GT(glm::dot(Obj("/Chase")->transform().forward(), aim), 0.9999f);
}

TEST_F(CameraRig, SwitchingAlternatesTwoCamerasAndKeepsASingleOneOn) {
  Load(kRig);
  Frame();
  view().SwitchCameras();
  EXPECT_TRUE(cockpit().enabled());
  EXPECT_FALSE(chase().enabled());
  Frame();
  EXPECT_EQ(indicator().Mode, NavMode::Cockpit);
  EXPECT_EQ(Drawn("air_crosshair_in"), 1);
  EXPECT_EQ(Drawn("air_crosshair"), 0);
  view().SwitchCameras();
  EXPECT_TRUE(chase().enabled());
  EXPECT_FALSE(cockpit().enabled());
  Frame();
  EXPECT_EQ(indicator().Mode, NavMode::Third);
  EXPECT_EQ(Drawn("air_crosshair"), 1);
  // A list of one: the switch comes back to it and leaves it on.
  view().Cameras.resize(1);
  view().SwitchCameras();
  EXPECT_EQ(view().indexCamera, 0);
  EXPECT_TRUE(chase().enabled());
}

TEST_F(CameraRig, WithEveryCameraOffTheNextFrameTurnsTheChaseCameraOn) {
  Load(kRig);
  Frame();
  chase().SetEnabled(false);
  cockpit().SetEnabled(false);
  Frame();
  EXPECT_TRUE(chase().enabled());
  EXPECT_FALSE(cockpit().enabled());
}

TEST_F(CameraRig, TheCrosshairSitsAtTheScreenCentrePlusItsOffset) {
  Load(kRig);
  indicator().CrosshairOffset = {7, -3};
  Frame();
  for (const auto& item : ui->drawList())
    if (item.pictureName == "air_crosshair") {
      EXPECT_EQ(item.rect.x, 1280 / 2 - 64 / 2 + 7);
      EXPECT_EQ(item.rect.y, 800 / 2 - 64 / 2 - 3);
      EXPECT_EQ(item.rect.width, 64);
      EXPECT_NEAR(item.color.a, 0.7f, 1e-6f);
    }
  EXPECT_EQ(Drawn("air_crosshair"), 1);
  indicator().Show = false;
  Frame();
  EXPECT_EQ(Drawn("air_crosshair"), 0);
}

// The aircraft at the origin looking along +z, a camera just behind it
// looking the same way, and an enemy 45 degrees off the nose.
TEST_F(CameraRig, AnEnemyFortyFiveDegreesOffTheNoseIsMarkedInsideTheSeeingDistanceOnly) {
  const struct { float distance; int markers; } cases[] = {{799, 1}, {801, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    world().UnloadScene();
    const float s = c.distance * std::sqrt(0.5f);
    Load(std::string(R"(objects:
  - name: Player
    components:
      - type: Indicator
        TargetTag: [Enemy]
        NavTexture: [air_marker_enemy]
  - name: Eye
    tag: MainCamera
    position: [0, 0, -1]
    components:
      - type: Camera
        farClipPlane: 2000
  - name: Bandit
    tag: Enemy
    position: [)") + std::to_string(s) + ", 0, " + std::to_string(s) + "]\n");
    Frame();
    EXPECT_EQ(Drawn("air_marker_enemy"), c.markers);
  }
}

TEST_F(CameraRig, AMarkerIsDrawnOverItsTargetAndOnlyWhenTheCameraFacesIt) {
  Load(R"(objects:
  - name: Player
    components:
      - type: Indicator
        TargetTag: [Enemy]
        NavTexture: [air_marker_enemy]
  - name: Eye
    tag: MainCamera
    position: [0, 0, -1]
    components:
      - type: Camera
  - name: Bandit
    tag: Enemy
    position: [0, 0, 300]
)");
  Frame();
  ASSERT_EQ(Drawn("air_marker_enemy"), 1);
  for (const auto& item : ui->drawList())
    if (item.pictureName == "air_marker_enemy") {
      EXPECT_NEAR(item.rect.x + item.rect.width / 2, 640.f, 1.f) << "centred on the target";
      EXPECT_NEAR(item.rect.y + item.rect.height / 2, 400.f, 1.f);
    }
  Obj("/Eye")->transform().SetRotation(eng::Euler(0, 90, 0));  // looking away
  Frame();
  EXPECT_EQ(Drawn("air_marker_enemy"), 0);
}

}  // namespace
