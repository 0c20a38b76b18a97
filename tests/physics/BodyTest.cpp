// Rigid bodies: gravity, forces, kinematic and held bodies, bodies added and
// removed while the game runs.
#include <cmath>

#include "PhysicsFixture.h"

using namespace eng;

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndLandsOnTheFloor) {
  Floor();
  auto* ball = Object("ball", {0, 5, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = Body(ball);

  // At 0.02 seconds a step, 25 steps are half a second, so the ball should be near 5 - 1.23 =
  // 3.77. The tolerance allows for the error of moving in steps.
  Step(25);  // half a second of free fall: about 1.2 units
  float y = ball->transform().position().y;
  EXPECT_NEAR(y, 5.f - 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_NEAR(rb->velocity.y, -9.81f * 0.5f, 0.2f);

  Step(150);
  // A resting sphere's centre is one radius, 0.5, above the floor at height 0.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb->velocity), 0.f, 0.05f);
  EXPECT_NEAR(ball->transform().position().x, 0.f, 1e-3f);
}

TEST_F(PhysicsTest, GravityOffOrChangedIsHonoured) {
  auto* floating = Object("floating", {0, 5, 0});
  Box(floating);
  Body(floating, false);
  auto* sideways = Object("sideways", {10, 5, 0});
  Box(sideways);
  Body(sideways);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  // Changed before the first step, so neither body has felt the default gravity. The new vector
  // replaces it whole, which is why `sideways` keeps its height.
  Physics::SetGravity({2, 0, 0});
  Step(50);
  EXPECT_NEAR(floating->transform().position().y, 5.f, 1e-4f);
  EXPECT_NEAR(floating->transform().position().x, 0.f, 1e-4f);
  EXPECT_NEAR(sideways->transform().position().y, 5.f, 1e-4f);
  EXPECT_NEAR(sideways->transform().position().x, 11.f, 0.05f);  // x = 10 + 1/2 * 2 * 1^2
}

// One step of each mode on a 2 kg body: the velocity it gains.
TEST_F(PhysicsTest, ForceModesScaleByMassAndStepAsTheyShould) {
  // With 10 applied to 2 kg for one 0.02 second step, the gains are 0.1 for Force, 0.2 for
  // Acceleration, 5 for Impulse and 10 for VelocityChange. The first two scale with the step, and
  // Force and Impulse divide by the mass.
  struct Case {
    ForceMode mode;
    float expected;
  } cases[] = {
      {ForceMode::Force, 10.f / 2.f * kStep},
      {ForceMode::Acceleration, 10.f * kStep},
      {ForceMode::Impulse, 10.f / 2.f},
      {ForceMode::VelocityChange, 10.f},
  };
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    // Unit boxes 5 apart cannot touch, so each velocity comes from its own push alone.
    auto* go = Object("b" + std::to_string(i), {float(i) * 5, 0, 0});
    Box(go);
    auto* rb = Body(go, false);
    rb->mass = 2;
    bodies.push_back(rb);
  }
  Step();
  // bodies[i] is paired with cases[i], so both must keep the same order.
  for (int i = 0; i < 4; ++i) bodies[i]->AddForce({0, 0, 10}, cases[i].mode);
  Step();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bodies[i]->velocity.z, cases[i].expected, 1e-4f) << "mode " << i;
  // A continuous force lasts one step only.
  Step();
  // Still the gain of a single step: had the force stayed on, the velocity would have doubled to
  // 0.2.
  EXPECT_NEAR(bodies[0]->velocity.z, cases[0].expected, 1e-4f);
}

TEST_F(PhysicsTest, AForceAtAnOffCentrePointTurnsTheBody) {
  auto* centred = Object("centred", {0, 0, 0});
  Box(centred);
  auto* a = Body(centred, false);
  auto* offset = Object("offset", {5, 0, 0});
  Box(offset);
  auto* b = Body(offset, false);
  Step();
  a->AddForceAtPosition({0, 0, 50}, {0, 0, 0});
  b->AddForceAtPosition({0, 0, 50}, {5.5f, 0, 0});  // on its +x face
  Step(5);
  EXPECT_NEAR(glm::length(a->angularVelocity), 0.f, 1e-5f);
  EXPECT_LT(b->angularVelocity.y, -0.1f);  // (0.5, 0, 0) x (0, 0, 50) points down y
  // Where the force is applied changes the spin, not the push: both bodies gain the same forward
  // speed.
  EXPECT_NEAR(b->velocity.z, a->velocity.z, 1e-4f);
  EXPECT_GT(Angle(offset->transform().rotation(), Identity()), 1.f);
  EXPECT_NEAR(Angle(centred->transform().rotation(), Identity()), 0.f, 0.01f);

  // A pure torque turns without moving; a frozen rotation does not turn at all.
  auto* frozen = Object("frozen", {-5, 0, 0});
  Box(frozen);
  auto* c = Body(frozen, false);
  c->freezeRotation = true;
  Step();
  c->AddTorque({0, 10, 0}, ForceMode::VelocityChange);
  // `a` has not turned, so its own y axis is still the world's, and the result can be read
  // straight from angularVelocity.y.
  a->AddRelativeTorque({0, 2, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(glm::length(c->angularVelocity), 0.f, 1e-5f);
  EXPECT_NEAR(a->angularVelocity.y, 2.f, 0.01f);
}

TEST_F(PhysicsTest, SettingTheVelocityMovesTheBody) {
  auto* go = Object("dart", {0, 0, 0});
  Box(go, {0.2f, 0.2f, 0.2f});
  auto* rb = Body(go, false);
  rb->velocity = {0, 0, 3};
  // 50 steps are one second, so a speed of 3 carries the body 3 units.
  Step(50);
  EXPECT_NEAR(go->transform().position().z, 3.f, 0.01f);
  EXPECT_NEAR(rb->velocity.z, 3.f, 1e-4f);
  rb->drag = 5;
  Step(50);
  // Drag of 5 for one second cuts the speed to roughly 3 * e^-5 = 0.02, well under the limit.
  EXPECT_LT(rb->velocity.z, 0.1f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Floor();
  auto* pusher = Object("pusher", {-3, 0.5f, 0});
  Box(pusher);
  // The last two arguments are gravity and kinematic, here off and on.
  auto* k = Body(pusher, false, true);
  auto* crate = Object("crate", {0, 0.5f, 0});
  Box(crate);
  Body(crate);
  Step(10);
  // 100 moves of 0.04 are 4 units, from x = -3 to 1. The pusher's front face ends at 1.5, so a
  // crate that was pushed has its centre beyond that.
  for (int i = 0; i < 100; ++i) {
    pusher->transform().Translate({0.04f, 0, 0}, Space::World);
    Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.f, 1e-4f);
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-4f);  // never pushed back nor falling
  EXPECT_GT(crate->transform().position().x, 1.5f);
  k->MovePosition({-2, 0.5f, 4});
  // The position asked for by MovePosition is reached during this step.
  Step();
  EXPECT_NEAR(pusher->transform().position().z, 4.f, 1e-4f);
}

namespace {
struct HeldCase {
  const char* label;
  bool kinematic;
};
// Runs the same pick-up twice, with the held body either dynamic without gravity or kinematic.
// Following and falling must look the same from outside.
class HeldObject : public PhysicsTest, public ::testing::WithParamInterface<HeldCase> {};
}  // namespace

// The pick-up: the object becomes a child of the magnet, is re-pinned to a
// local position every frame while the magnet flies, and falls once let go.
TEST_P(HeldObject, FollowsItsParentAndFallsWhenDetached) {
  Floor();
  auto* magnet = Object("RayCasting Object", {0, 5, 0});
  auto* glass = Object("glass", {0, 4.5f, 0});
  Box(glass, {0.2f, 0.2f, 0.2f});
  auto* rb = Body(glass, false, GetParam().kinematic);
  // A leftover speed from before the pick-up, which must be gone by the end of the hold.
  rb->velocity = {1, 0, 0};
  Step(3);

  glass->transform().SetParent(&magnet->transform(), true);
  // The magnet ends at (2.5, 5.5, 0), so the glass should hang at y = 5.
  for (int i = 0; i < 50; ++i) {
    magnet->transform().Translate({0.05f, 0.01f, 0}, Space::World);
    // Set again before each step, so that whatever the simulation did to a dynamic body in the
    // last step does not add up.
    glass->transform().SetLocalPosition({0, -0.5f, 0});
    Step();
  }
  Vector3 m = magnet->transform().position();
  EXPECT_NEAR(glass->transform().position().x, m.x, 1e-3f) << GetParam().label;
  EXPECT_NEAR(glass->transform().position().y, m.y - 0.5f, 1e-3f) << GetParam().label;
  EXPECT_NEAR(glm::length(rb->velocity), 0.f, 1e-3f) << GetParam().label;

  // Let go: detached where it is, gravity on, dynamic.
  glass->transform().SetParent(nullptr, true);
  rb->isKinematic = false;
  // Both switches are set for both cases: the first frees the kinematic body, the second gives
  // either one its weight.
  rb->useGravity = true;
  Vector3 start = glass->transform().position();
  // Ten steps are 0.2 seconds, a fall of about 0.2 units. The unchanged x shows that the magnet's
  // motion is not handed on as speed.
  Step(10);
  EXPECT_NEAR(glass->transform().position().x, start.x, 1e-3f) << GetParam().label;
  EXPECT_LT(glass->transform().position().y, start.y - 0.05f) << GetParam().label;
  Step(150);
  // The box is 0.2 high, so at rest its centre is 0.1 above the floor.
  EXPECT_NEAR(glass->transform().position().y, 0.1f, 0.03f) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldObject,
                         ::testing::Values(HeldCase{"gravity off", false}, HeldCase{"kinematic", true}),
                         [](const auto& info) { return info.param.kinematic ? "kinematic" : "gravityOff"; });

TEST_F(PhysicsTest, ABodyAddedAndRemovedAtRunTime) {
  Floor();
  auto* crate = Object("crate", {0, 3, 0});
  Box(crate);
  Step(10);
  EXPECT_EQ(crate->transform().position().y, 3.f);  // static without a body

  auto* rb = crate->AddComponent<Rigidbody>();
  // 0.4 seconds of falling is about 0.78 units, from 3 to roughly 2.2.
  Step(20);
  float fallen = crate->transform().position().y;
  EXPECT_LT(fallen, 2.5f);
  EXPECT_EQ(physics->bodyCount(), 1);

  engine->world().Destroy(rb);  // takes effect at the end of this frame
  // The body may still move the crate in this step, so the height to compare with is read after
  // it.
  Step();
  float y = crate->transform().position().y;
  Step(10);
  EXPECT_EQ(crate->transform().position().y, y);
  EXPECT_EQ(physics->bodyCount(), 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject, crate);
  // The collider outlives the body: the ray still finds the crate, now with no rigidbody attached.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);

  // Again, removed at once.
  rb = crate->AddComponent<Rigidbody>();
  Step(5);
  EXPECT_LT(crate->transform().position().y, y);
  engine->world().DestroyImmediate(rb);
  // Here the height can be read without a step in between, because the body is already gone.
  y = crate->transform().position().y;
  Step(5);
  EXPECT_EQ(crate->transform().position().y, y);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
  Floor();
  auto* table = Object("table", {0, 2, 0});
  Body(table);
  for (float x : {-1.f, 1.f}) {
    // The legs are 1 high and centred at the table's own height, so they reach half a unit below
    // it.
    auto* leg = Object("leg", {x, 2, 0}, &table->transform());
    Box(leg, {0.2f, 1, 0.2f});
  }
  Step(150);
  // Rests on its two legs (half a unit below the origin), level.
  EXPECT_NEAR(table->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(Angle(table->transform().rotation(), Identity()), 0.f, 1.f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
  // The hit's collider is the leg that was struck, while its gameObject and transform are those of
  // the table, which owns the body.
  EXPECT_EQ(hit.collider->gameObject().name(), "leg");
  EXPECT_EQ(hit.gameObject, table);
  EXPECT_EQ(hit.transform, &table->transform());
  // The ray stops at y = 0.2, short of the floor, and the table has no collider of its own between
  // the legs.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 4.8f));  // between the legs
}

TEST_F(PhysicsTest, AStaticMeshFloorCarriesABody) {
  auto* f = Object("Plane003", {0, 0, 0});
  auto* mesh = f->AddComponent<MeshCollider>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The first two triangles make up the 10 by 10 square. Index 99 is past the four vertices, and
  // the floor must work without that triangle.
  mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last one is broken and left out
  // An extra box in the same collider, centred at height 0.5 and 1 high, so a ray from above meets
  // it at y = 1.
  mesh->boxes = {ColliderBox{{3, 0.5f, 3}, {1, 1, 1}, {0, 0, 0}}};
  auto* ball = Object("ball", {0, 2, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  Body(ball);
  Step(100);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
  EXPECT_EQ(hit.name(), "Plane003");
}

TEST_F(PhysicsTest, ScaledObjectsScaleTheirColliders) {
  auto* big = Object("big", {0, 0, 0});
  big->transform().SetLocalScale({2, 4, 2});
  // A sphere cannot be stretched, so the largest scale, 4, counts: the radius is 2 and a ray from
  // z = -10 hits after 8 units.
  big->AddComponent<SphereCollider>()->radius = 0.5f;  // radius 0.5 x 4
  auto* box = Object("box", {10, 0, 0});
  // Three times as wide, the box reaches 1.5 to each side, which puts its near face at 8.5. At
  // scale 1 it is at 9.5.
  box->transform().SetLocalScale({3, 1, 1});
  Box(box);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20, Physics::AllLayers));
  // The ray starts inside the sphere, so the first hit is the box's near face.
  EXPECT_EQ(hit.gameObject, box);
  EXPECT_NEAR(hit.point.x, 8.5f, 1e-3f);
  // Rescaling takes effect without a step.
  box->transform().SetLocalScale({1, 1, 1});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20));
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-3f);
}

TEST_F(PhysicsTest, AHiddenBodyLeavesTheWorldAndComesBackWhenShown) {
  Floor();
  auto* crate = Object("crate", {0, 5, 0});
  Box(crate);
  auto* rb = Body(crate);
  Step(10);
  crate->SetActive(false);
  float y = crate->transform().position().y;
  Step(10);
  EXPECT_EQ(crate->transform().position().y, y);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.f));  // nothing above the floor
  // The object and its component still exist, but a hidden body is not counted in the simulation.
  EXPECT_EQ(physics->bodyCount(), 0);

  // The same body comes back, so `rb` is still valid and the crate falls on from where it was
  // hidden.
  crate->SetActive(true);
  Step(10);
  EXPECT_LT(crate->transform().position().y, y - 0.1f);
  EXPECT_EQ(rb->IsSleeping(), false);
  EXPECT_EQ(physics->bodyCount(), 1);
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilWokenOrTouched) {
  auto* crate = Object("crate", {0, 5, 0});
  Box(crate);
  auto* rb = Body(crate);
  // One step first, so the crate is already falling when it is put to sleep.
  Step();
  rb->Sleep();
  const float y = crate->transform().position().y;
  Step(10);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(crate->transform().position().y, y) << "asleep in mid-air, gravity or not";
  rb->WakeUp();
  Step(10);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(crate->transform().position().y, y - 0.1f);

  // Touched: a sleeping body hit by a falling one wakes and moves.
  auto* shelf = Object("shelf", {4, 5, 0});
  Box(shelf);
  auto* asleep = Body(shelf);
  Step();
  asleep->Sleep();
  const float shelfY = shelf->transform().position().y;
  Step(10);
  // Checked before the ball is added: if the shelf were already awake or moving, the checks after
  // the hit would prove nothing.
  ASSERT_TRUE(asleep->IsSleeping());
  ASSERT_EQ(shelf->transform().position().y, shelfY);
  auto* ball = Object("ball", {4, 6.5f, 0});
  Box(ball, {0.5f, 0.5f, 0.5f});
  Body(ball);
  // The ball's bottom is 0.75 above the shelf's top, a fall of about 0.39 seconds, so half a
  // second covers the hit and some movement after it.
  Step(25);
  EXPECT_FALSE(asleep->IsSleeping()) << "the ball's contact wakes it";
  EXPECT_LT(shelf->transform().position().y, shelfY - 0.1f);
}
