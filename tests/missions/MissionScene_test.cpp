// The whole delivery in the real mission scene: the stored level's set-up is
// shown, the drone is put onto the object, picks it up, is put over its target
// and drops it there through the drop button.
#include <string>

#include "common/LevelRows.h"
#include "MissionFixture.h"
#include "core/Progress.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace {

constexpr const char* kRayOrigin = "/Drone/Megnet/RayCasting Object";

class MissionScene : public MissionFixture, public ::testing::WithParamInterface<int> {
 protected:
  // World height of the top surface straight below `above`, found with a ray from there.
  float TopBelow(eng::Vector3 above) {
    eng::RaycastHit hit;
    EXPECT_TRUE(eng::Physics::Raycast(above, eng::vec3::down, hit, 20.f)) << eng::ToString(above);
    return hit.point.y;
  }
  // Moves the drone so that its ray origin sits at `point`.
  void PutRayOriginAt(eng::Vector3 point) {
    eng::Transform& drone = Obj("/Drone")->transform();
    const eng::Vector3 offset = Obj(kRayOrigin)->transform().position() - drone.position();
    drone.SetPosition(point - offset);
  }
  std::string SetupPath(int level) {
    static const char* roots[] = {"/KitchenSetups/Kitchen", "/RoomSetups/Room", "/ComputerTableSetups/ComputerTable"};
    return roots[progress::RoomOf(level)] + std::to_string(progress::SlotOf(level));
  }
};

TEST_P(MissionScene, PickCarryAndDeliver) {
  const int level = GetParam();
  const std::string name = kLevelRows[level].objectName;
  eng::Settings::SetInt("LevelSelection", level);
  engine->LoadSceneNow("GamePlayUpDateWorking");
  engine->Frame(kDt);
  ASSERT_TRUE(engine->errors().empty()) << engine->errors().front();

  // Only this level's set-up is shown.
  for (int l = 0; l < progress::kLevelCount; ++l) EXPECT_EQ(Shown(SetupPath(l)), l == level) << "level " << l;
  const std::string objectPath = SetupPath(level) + "/" + name;
  const std::string targetPath = SetupPath(level) + "/Rect_" + name;
  EXPECT_FALSE(Shown(targetPath));
  EXPECT_TRUE(Shown(SetupPath(level) + "/FX_" + name));

  // The pick ray points straight down.
  eng::Transform& ray = Obj(kRayOrigin)->transform();
  const eng::Vector3 down = ray.TransformDirection(eng::vec3::back);
  EXPECT_NEAR(down.y, -1.f, 1e-4f);

  // Lower the drone until the ray origin is 0.02 above the object.
  eng::GameObject* object = Obj(objectPath);
  const eng::Vector3 at = object->transform().position();
  PutRayOriginAt({at.x, TopBelow(at + eng::Vector3(0, 2.5f, 0)) + 0.02f, at.z});
  engine->Frame(kDt);
  ASSERT_EQ(RayCastingForDetect::ObjectPicked, name);
  ASSERT_NE(object->transform().parent(), nullptr);
  EXPECT_EQ(object->transform().parent()->gameObject().name(), "RayCasting Object");
  EXPECT_TRUE(Shown(targetPath));
  EXPECT_FALSE(Shown(SetupPath(level) + "/FX_" + name));

  // Carry it over the target: the held object hangs below the hold point.
  eng::Vector3 target = Obj(targetPath)->transform().position();
  const float targetTop = TopBelow(target + eng::Vector3(0, 2.5f, 0));
  PutRayOriginAt({target.x, targetTop + 1.5f, target.z});
  Run(0.2f);
  const eng::Vector3 held = object->transform().position();
  EXPECT_NEAR(held.x, target.x, 0.05f);
  EXPECT_NEAR(held.z, target.z, 0.05f);
  EXPECT_GT(held.y, targetTop);

  ASSERT_TRUE(ui->Press("/Canvas/DropButton"));
  engine->Frame(kDt);
  EXPECT_TRUE(RayCastingForDetect::Flage);
  Run(2.f);
  EXPECT_EQ(_RectScript::score, 1);
  EXPECT_EQ(world().Find(name), nullptr) << "the delivered object is removed";
  EXPECT_TRUE(Shown("/MissionViews/DeliveredView"));
  EXPECT_FALSE(Shown("/MissionViews/PlayView"));
  EXPECT_TRUE(RayCastingForDetect::Flage) << "the window stays open after the delivery";

  Run(2.1f);
  EXPECT_FALSE(RayCastingForDetect::Flage);
  EXPECT_TRUE(RayCastingForDetect::ObjectPicked.empty());
  EXPECT_EQ(_RectScript::score, 1);
  EXPECT_TRUE(engine->errors().empty());
}

// Every level: each set-up of the scene must be deliverable.
INSTANTIATE_TEST_SUITE_P(EveryLevel, MissionScene, ::testing::Range(0, progress::kLevelCount));

}  // namespace
