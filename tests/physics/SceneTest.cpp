// Physics components declared in a scene file.
#include "PhysicsFixture.h"
#include "engine/core/SceneLoader.h"

using namespace eng;

namespace {
// The objects stand apart so that each query in the test can meet only the one it is aimed at.
const char* kRoom = R"(objects:
  - name: dart
    position: [0, 0, 0]
    components:
      - type: SphereCollider
        radius: 0.1
      - type: Rigidbody
        mass: 3
        drag: 0
        angularDrag: 0.5
        useGravity: false
        velocity: [0, 0, 2]
        constraints: 14
  - name: pillar
    position: [5, 0, 0]
    components:
      - type: CapsuleCollider
        radius: 0.5
        height: 4
        direction: 0
        center: [1, 0, 0]
  - name: sensor
    position: [0, 0, 10]
    components:
      - type: BoxCollider
        isTrigger: true
        size: [2, 2, 2]
  - name: shelf
    position: [0, -5, 0]
    components:
      - type: MeshCollider
        vertices: [[-1, 0, -1], [1, 0, -1], [0, 0, 1]]
        triangles: [0, 2, 1]
        boxes:
          - {center: [3, 0, 0], size: [1, 2, 1]}
)";
}  // namespace

TEST_F(PhysicsTest, SceneFilesSetEveryFieldByName) {
  LoadSceneText(engine->world(), engine->content(), kRoom, "room.yaml");
  auto* rb = engine->world().Find("dart")->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass, 3.f);
  EXPECT_EQ(rb->angularDrag, 0.5f);
  EXPECT_FALSE(rb->useGravity);
  // The file gives the constraints as the plain number 14, which must equal the FreezePosition
  // mask.
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePosition);
  auto* capsule = engine->world().Find("pillar")->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  // Direction 0 is the x axis. An upright capsule at the same centre would begin at x = 5.5, so
  // the first ray below would also notice a lost direction.
  EXPECT_EQ(capsule->direction, 0);
  EXPECT_TRUE(engine->world().Find("sensor")->GetComponent<BoxCollider>()->isTrigger);
  auto* mesh = engine->world().Find("shelf")->GetComponent<MeshCollider>();
  // Fatal on a wrong count, because the next line indexes the first box.
  ASSERT_EQ(mesh->boxes.size(), 1u);
  EXPECT_EQ(mesh->boxes[0].size, Vector3(1, 2, 1));

  // And they work: the capsule lies along x from 4 to 8 around its centre 6.
  RaycastHit hit;
  // The ray starts inside the dart's 0.1 sphere, which it therefore ignores, and goes on to the
  // pillar.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0.01f}, {1, 0, 0}, hit, 20, Physics::AllLayers));
  EXPECT_EQ(hit.name(), "pillar");
  EXPECT_NEAR(hit.point.x, 4.f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  // At x = 3 the ray clears the pillar and the mesh's triangle, which ends at x = 1. Only the
  // extra box is below: centre y = -5, height 2, so its top is at -4.
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.name(), "shelf");
  EXPECT_NEAR(hit.point.y, -4.f, 1e-3f);

  // The scene's velocity is frozen by its constraints, and the dart stays put.
  Step(10);
  EXPECT_NEAR(engine->world().Find("dart")->transform().position().z, 0.f, 1e-5f);
  rb->constraints = RigidbodyConstraints::None;
  // With no drag or gravity the speed holds: 50 steps of 0.02 s at 2 per second end at z = 2.
  rb->velocity = {0, 0, 2};
  Step(50);
  EXPECT_NEAR(engine->world().Find("dart")->transform().position().z, 2.f, 0.01f);
}

TEST_F(PhysicsTest, ABadBoxInASceneFileIsReported) {
  const char* bad = R"(objects:
  - name: shelf
    components:
      - type: MeshCollider
        boxes:
          - {centre: [3, 0, 0]}
)";
  try {
    LoadSceneText(engine->world(), engine->content(), bad, "bad.yaml");
    FAIL() << "loaded a box with an unknown key";
  } catch (const LoadError& e) {
    // The message must quote the offending key, so that the misspelling of "center" can be found
    // in the file.
    EXPECT_NE(std::string(e.what()).find("centre"), std::string::npos) << e.what();
  }
}
