// A sync takes in only what it was told changed since the last one (moved
// transforms, assigned shape fields): a query right after a step must still
// see every change made since that step.
#include <bit>
#include <cstdint>

#include "PhysicsFixture.h"

using namespace eng;

namespace {
// Distance to the first collider hit along +z from (0, y, 0), or -1.
float Ahead(float y = 0, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
            PhysicsModule* module = nullptr) {
  RaycastHit hit;
  bool got = module ? module->Raycast({0, y, 0}, {0, 0, 1}, &hit, 100.f, Physics::AllLayers, q)
                    : Physics::Raycast({0, y, 0}, {0, 0, 1}, hit, 100.f, Physics::AllLayers, q);
  return got ? hit.distance : -1.f;
}
}  // namespace

// Each move takes the collider into another lane (y), whose ray its old
// place does not cross.
TEST_F(PhysicsTest, AQueryAfterAStepSeesMovesOfAncestorsAndReparenting) {
  auto* hinge = Object("hinge", {0, 0, 5});
  auto* door = Object("door", {0, 0, 5}, &hinge->transform());
  Box(door);
  auto* frame = Object("frame", {0, 6, 9});
  Step();
  EXPECT_NEAR(Ahead(0), 4.5f, 1e-4f);

  hinge->transform().SetPosition({0, 2, 3});  // the door goes with it
  EXPECT_NEAR(Ahead(2), 2.5f, 1e-4f);
  hinge->transform().SetPosition({0, 4, 4});  // moved again after a query
  EXPECT_NEAR(Ahead(4), 3.5f, 1e-4f);

  Step();
  door->transform().SetParent(&frame->transform(), /*worldPositionStays=*/false);
  EXPECT_NEAR(Ahead(6), 8.5f, 1e-4f);
  Step();
  hinge->transform().SetPosition({0, 8, 2});  // no longer the door's parent
  frame->transform().SetPosition({0, 10, 7});
  EXPECT_EQ(Ahead(8), -1.f);
  EXPECT_NEAR(Ahead(10), 6.5f, 1e-4f);

  Step();
  frame->SetActive(false);
  EXPECT_EQ(Ahead(10), -1.f);
  frame->transform().SetPosition({0, 12, 6});  // moved while out of the world
  Step();
  frame->SetActive(true);
  EXPECT_NEAR(Ahead(12), 5.5f, 1e-4f);
}

TEST_F(PhysicsTest, AQueryAfterAStepSeesShapeEditsSinceIt) {
  auto* box = Box(Object("box", {0, 0, 5}));
  auto* ball = Object("ball", {0, 3, 5})->AddComponent<SphereCollider>();
  auto* pill = Object("pill", {0, 6, 5})->AddComponent<CapsuleCollider>();  // along y
  auto* model = Box(Object("model", {50, 0, 0}), {1, 1, 3});
  Step();
  EXPECT_NEAR(Ahead(0), 4.5f, 1e-4f);
  EXPECT_NEAR(Ahead(3), 4.5f, 1e-4f);
  EXPECT_NEAR(Ahead(6), 4.5f, 1e-4f);

  box->size = model->size;  // taken from another collider's field
  EXPECT_NEAR(Ahead(0), 3.5f, 1e-4f);
  Step();
  ball->radius = 1.f;
  EXPECT_NEAR(Ahead(3), 4.f, 1e-4f);
  Step();
  pill->direction = 2;  // along z, 2 long
  EXPECT_NEAR(Ahead(6), 4.f, 1e-4f);

  Step();
  box->center = {0, 0, -1};
  pill->height = 4.f;
  EXPECT_NEAR(Ahead(0), 2.5f, 1e-4f);
  EXPECT_NEAR(Ahead(6), 3.f, 1e-4f);

  Step();
  box->isTrigger = true;
  EXPECT_EQ(Ahead(0, QueryTriggerInteraction::Ignore), -1.f);
  EXPECT_NEAR(Ahead(0, QueryTriggerInteraction::Collide), 2.5f, 1e-4f);
}

// Run under the address checker too: a watch on the list of moved transforms
// must never outlive its collider or transform.
TEST_F(PhysicsTest, CollidersRemovedAfterTheyMovedLeaveTheOtherMovesSeen) {
  auto* gone = Object("gone", {0, 0, 5});
  Box(gone);
  auto* kid = Object("kid", {0, 0, 5}, &gone->transform());
  Box(kid);
  auto* kept = Object("kept", {0, 2, 5});
  Box(kept);
  auto* pair = Object("pair", {0, 5, 5});
  auto* first = Box(pair);
  pair->AddComponent<SphereCollider>()->radius = 0.5f;
  Step();

  gone->transform().SetPosition({0, 1, 3});  // it and its child are on the moved list
  kept->transform().SetPosition({0, 3, 3});
  pair->transform().SetPosition({0, 7, 3});
  engine->world().DestroyImmediate(gone);
  engine->world().DestroyImmediate(first);  // the sphere on the same transform stays watched
  EXPECT_EQ(Ahead(0), -1.f);
  EXPECT_EQ(Ahead(1), -1.f);
  EXPECT_NEAR(Ahead(3), 2.5f, 1e-4f);
  EXPECT_NEAR(Ahead(7), 2.5f, 1e-4f);

  Step();
  pair->transform().SetPosition({0, 9, 4});
  EXPECT_NEAR(Ahead(9), 3.5f, 1e-4f);
  Step();
  EXPECT_EQ(physics->colliderCount(), 2);
}

// Removed colliders leave holes in the module's list that later syncs close
// a few at a time: the walks over every collider (a shape edit, a new body)
// pass over them, and the colliders after them are still removed alone.
TEST_F(PhysicsTest, CollidersComingAndGoingLeaveTheOthersAsTheyWere) {
  std::vector<GameObject*> lane;  // box i stands in lane y = 2i, 3 + i ahead
  for (int i = 0; i < 20; ++i) {
    lane.push_back(Object("box", {0, 2.f * float(i), 3.5f + float(i)}));
    Box(lane.back());
  }
  Step();
  for (int round = 0; round < 3; ++round) {
    // Two gone (a handful of holes), then a shape edit and a new body.
    const int a = 2 * round, b = 2 * round + 1;
    engine->world().DestroyImmediate(lane[a]);
    engine->world().DestroyImmediate(lane[b]);
    Step();
    lane[19]->GetComponent<BoxCollider>()->size = {1, 1, float(3 + round)};
    Step();
    Body(lane[10 + round], false, true);
    Step();
    EXPECT_EQ(Ahead(2.f * float(a)), -1.f) << round;
    EXPECT_EQ(Ahead(2.f * float(b)), -1.f) << round;
    EXPECT_NEAR(Ahead(2.f * 19), 22.5f - 0.5f * float(3 + round), 1e-4f) << round;
    for (int i = 2 * round + 2; i < 19; ++i) EXPECT_NEAR(Ahead(2.f * float(i)), 3.f + float(i), 1e-4f) << round << " " << i;
    EXPECT_EQ(physics->colliderCount(), 20 - 2 * (round + 1));
  }
  // Enough gone for the list to close up: the rest are still found, and removed, alone.
  for (int i = 6; i < 12; ++i) engine->world().DestroyImmediate(lane[i]);
  Step();
  engine->world().DestroyImmediate(lane[15]);
  for (int i = 12; i < 20; ++i) EXPECT_EQ(Ahead(2.f * float(i)) < 0, i == 15) << i;
  EXPECT_EQ(physics->colliderCount(), 7);
}

// A transform carries one watch; a collider in a second module on a
// transform the first one watches is looked at on every sync instead.
TEST_F(PhysicsTest, ASecondModuleSeesMovesOfATransformTheFirstWatches) {
  auto* shelf = Object("shelf", {0, 0, 5});
  Box(shelf);
  auto* second = engine->AddModule(std::make_unique<PhysicsModule>());
  shelf->AddComponent<SphereCollider>()->radius = 2.f;  // joins the module added last
  ASSERT_EQ(second->colliderCount(), 1);
  Step();
  EXPECT_NEAR(Ahead(0, QueryTriggerInteraction::UseGlobal, second), 3.f, 1e-4f);
  shelf->transform().SetPosition({0, 3, 8});
  EXPECT_NEAR(Ahead(3, QueryTriggerInteraction::UseGlobal, second), 6.f, 1e-4f);
  EXPECT_NEAR(Ahead(3, QueryTriggerInteraction::UseGlobal, physics), 7.5f, 1e-4f);
}

// What a moving body carries is where the body's last step put it, for the
// very next query: its solid, a trigger riding on it, and a held object with
// a body of its own. Each ray runs clear of where they started.
TEST_F(PhysicsTest, WhatAFlyingBodyCarriesIsWhereItsStepPutIt) {
  auto* drone = Object("drone", {0, 0, 0});
  Box(drone);
  Body(drone, /*gravity=*/false)->velocity = {50, 0, 0};
  Box(Object("sensor", {0, 2, 0}, &drone->transform()), {1, 1, 1}, true);
  auto* parcel = Object("parcel", {0, 4, 0}, &drone->transform());
  Box(parcel);
  Body(parcel, false, /*kinematic=*/true);
  Step(3);
  const float x = drone->transform().position().x;
  ASSERT_GT(x, 2.f);
  for (float y : {0.f, 2.f, 4.f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, y, -5}, {0, 0, 1}, hit, 10.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide))
        << "y " << y;
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "y " << y;
  }
}

// A body that nothing else watches has its pose written back in one go; one
// carrying a trigger is moved as a script would move it. Both end where the
// simulation put them, to the bit, and what hangs below either (a child
// drawn, not watched) and the next query see the new pose.
TEST_F(PhysicsTest, AWrittenBackPoseIsTheSameWhoeverWatchesTheBody) {
  struct Spun {
    GameObject* go;
    Transform* child;
    Transform* sensor;
  };
  auto spin = [&](const std::string& name, float z, bool sensor) {
    auto* go = Object(name, {0, 10, z});
    go->AddComponent<SphereCollider>()->radius = 0.5f;
    Rigidbody* rb = Body(go);
    rb->velocity = {0, 3, 0};
    rb->angularVelocity = {1.5f, -0.7f, 2.f};
    auto* child = Object(name + " lamp", {0, 10, z + 1}, &go->transform());
    GameObject* s = sensor ? Object(name + " sensor", {0, 11, z}, &go->transform()) : nullptr;
    if (s) Box(s, {0.2f, 0.2f, 0.2f}, true);
    return Spun{go, &child->transform(), s ? &s->transform() : nullptr};
  };
  const Spun lone = spin("lone", 0, false), carrier = spin("carrier", 20, true);
  Step(15);
  const Transform &a = lone.go->transform(), &b = carrier.go->transform();
  ASSERT_GT(a.position().y, 10.2f);
  ASSERT_LT(std::fabs(a.rotation().w), 0.99f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(a.position().y), std::bit_cast<std::uint32_t>(b.position().y));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.rotation()[i]), std::bit_cast<std::uint32_t>(b.rotation()[i])) << i;
  EXPECT_NEAR(glm::distance(lone.child->position(), a.TransformPoint({0, 0, 1})), 0.f, 1e-5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, a.position().y, -5}, {0, 0, 1}, hit, 10.f));
  EXPECT_EQ(hit.collider->gameObject().name(), "lone");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  const Vector3 at = carrier.sensor->position();
  bool sensed = false;
  for (const RaycastHit& h : Physics::RaycastAll(at - Vector3(0, 0, 5), {0, 0, 1}, 10.f, Physics::AllLayers,
                                                 QueryTriggerInteraction::Collide))
    sensed |= h.collider->gameObject().name() == "carrier sensor";
  EXPECT_TRUE(sensed);
}

// Colliders that come and go while the rest stands (a pooled round shown and
// hidden, a part fitted to a flying body): each new one finds its owner and
// the others keep theirs.
TEST_F(PhysicsTest, CollidersAddedAtRunTimeFindTheirOwnerAlone) {
  auto* plane = Object("plane", {0, 30, 0});
  Box(plane);
  Body(plane, /*gravity=*/false)->velocity = {0, 20, 0};
  auto* wall = Object("wall", {0, 0, 9});
  Box(wall);
  auto* round = Object("round", {0, 0, 5});
  auto* roundBox = Box(round, {1, 1, 1}, /*trigger=*/true);
  Step();
  for (int i = 0; i < 3; ++i) {
    round->SetActive(false);
    EXPECT_NEAR(Ahead(0, QueryTriggerInteraction::Collide), 8.5f, 1e-4f);
    EXPECT_EQ(physics->colliderCount(), 2);
    Step();
    round->SetActive(true);
    round->transform().SetPosition({0, 0, 4.f - float(i)});
    EXPECT_NEAR(Ahead(0, QueryTriggerInteraction::Collide), 3.5f - float(i), 1e-4f);
    EXPECT_EQ(physics->colliderCount(), 3);
    Step();
  }
  EXPECT_TRUE(roundBox->isTrigger);

  // A wing fitted to the climbing plane belongs to its body: it rides with it.
  auto* wing = Object("wing", {0, 30, 4}, &plane->transform());
  wing->transform().SetPosition(plane->transform().position() + Vector3(0, 0, 4));
  Box(wing);
  Step(5);
  const float y = plane->transform().position().y;
  EXPECT_GT(y, 32.f);
  EXPECT_NEAR(wing->transform().position().y, y, 1e-4f);
  EXPECT_NEAR(Ahead(y), 3.5f, 1e-3f);
  EXPECT_EQ(physics->colliderCount(), 4);
}

// Colliders of one size share their Bullet shape: a change to one of them
// leaves the others as they were.
TEST_F(PhysicsTest, AChangeToOneOfTheSameSizedCollidersLeavesTheOthers) {
  std::vector<SphereCollider*> balls;
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 3; ++i) {
    balls.push_back(Object("ball", {0, float(i) * 3, 5})->AddComponent<SphereCollider>());
    boxes.push_back(Box(Object("box", {0, 20 + float(i) * 3, 5})));
  }
  Step();
  balls[1]->radius = 1.f;
  boxes[1]->size = {3, 3, 3};
  boxes[2]->transform().SetLocalScale({1, 1, 4});
  Step();
  EXPECT_NEAR(Ahead(0), 4.5f, 1e-4f);
  EXPECT_NEAR(Ahead(3), 4.f, 1e-4f);
  EXPECT_NEAR(Ahead(6), 4.5f, 1e-4f);
  EXPECT_NEAR(Ahead(20), 4.5f, 1e-4f);
  EXPECT_NEAR(Ahead(23), 3.5f, 1e-4f);
  EXPECT_NEAR(Ahead(26), 3.f, 1e-4f);
}
