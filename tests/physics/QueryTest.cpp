// Ray, line, sphere and overlap queries.
#include "PhysicsFixture.h"

using namespace eng;

namespace {
struct RayCase {
  const char* label;
  float gap;  // from the ray origin to the object's near face
  float maxDistance;
  bool hits;
};
class PickRay : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};
}  // namespace

// The pick ray is 0.04 long, out of the magnet's back: it must reach an
// object 0.03 away and miss one 0.05 away.
TEST_P(PickRay, ReachesOnlyAsFarAsItsLength) {
  const RayCase& rc = GetParam();
  auto* magnet = Object("RayCasting Object", {1, 2, 3});
  auto* glass = Object("glass", {1, 2, 3 - rc.gap - 0.05f});
  glass->SetTag("ThisObj");
  Box(glass, {0.1f, 0.1f, 0.1f});
  Step();
  Vector3 d = magnet->transform().TransformDirection({0, 0, -1});
  RaycastHit hit;
  bool got = Physics::Raycast(magnet->transform().position(), d, hit, rc.maxDistance);
  ASSERT_EQ(got, rc.hits) << rc.label;
  if (!got) return;
  EXPECT_NEAR(hit.distance, rc.gap, 1e-4f) << rc.label;
  EXPECT_NEAR(hit.point.z, 3 - rc.gap, 1e-4f) << rc.label;
  EXPECT_NEAR(hit.normal.z, 1.f, 1e-4f) << rc.label;
  EXPECT_EQ(hit.gameObject, glass);
  EXPECT_EQ(hit.transform, &glass->transform());
  EXPECT_EQ(hit.collider, glass->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.tag(), "ThisObj");
  EXPECT_EQ(hit.name(), "glass");
}

INSTANTIATE_TEST_SUITE_P(Gaps, PickRay,
                         ::testing::Values(RayCase{"0.03 away", 0.03f, 0.04f, true},
                                           RayCase{"0.05 away", 0.05f, 0.04f, false},
                                           RayCase{"0.039 away", 0.039f, 0.04f, true},
                                           RayCase{"far, unlimited", 50.f, Physics::Infinity, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PhysicsTest, RaysReportTheNearestHitFirst) {
  for (float z : {6.f, 2.f, 4.f}) Box(Object("at" + std::to_string(int(z)), {0, 0, z}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.name(), "at2");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name(), "at2");
  EXPECT_EQ(all[1].name(), "at4");
  EXPECT_EQ(all[2].name(), "at6");
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 4).size(), 2u);
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, -1}).empty());

  ASSERT_TRUE(Physics::Linecast({0, 0, 10}, {0, 0, 0}, hit));
  EXPECT_EQ(hit.name(), "at6");
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 1.4f}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction
}

TEST_F(PhysicsTest, TriggersLayersAndDisabledCollidersInQueries) {
  auto* volume = Object("volume", {0, 0, 2});
  Box(volume, {1, 1, 1}, true);
  auto* wall = Object("wall", {0, 0, 4});
  Box(wall);
  wall->SetLayer(8);
  RaycastHit hit;

  EXPECT_TRUE(Physics::queriesHitTriggers());
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.name(), "volume");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.name(), "wall");
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.name(), "wall");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.name(), "volume");
  Physics::SetQueriesHitTriggers(true);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, ~(1 << 8), QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, 1 << 8));
  EXPECT_EQ(hit.name(), "wall");

  volume->GetComponent<BoxCollider>()->SetEnabled(false);
  wall->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  wall->SetActive(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.name(), "wall");
}

TEST_F(PhysicsTest, QueriesSeeScriptMovesAndChangesWithoutAStep) {
  auto* door = Object("door", {0, 0, 5});
  auto* box = Box(door);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  door->transform().SetPosition({0, 0, 3});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  box->size = {1, 1, 3};
  box->center = {0, 0, 1};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  door->transform().SetPosition({5, 0, 3});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderIgnoresIt) {
  auto* drone = Object("drone", {0, 0, 0});
  Box(drone, {1, 1, 1});
  auto* shelf = Object("kitchen_shelf_1", {0, 0, 3});
  Box(shelf);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0.2f}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.name(), "kitchen_shelf_1");
  EXPECT_FALSE(Physics::Raycast({0, 0.1f, 0}, {0, 1, 0}, hit, 0.3f));
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphere) {
  auto* a = Object("a", {0, 0, 5});
  a->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* b = Object("b", {1.2f, 0, 0});
  Box(b, {0.4f, 0.4f, 0.4f}, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0.5f}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, a);
  EXPECT_GT(hit.distance, 3.f);
  EXPECT_LT(hit.distance, 4.f);
  EXPECT_FALSE(Physics::SphereCast({2, 0, 0}, 0.5f, {0, 0, 1}, hit));

  auto near = Physics::OverlapSphere({0, 0, 0}, 1.1f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(&near[0]->gameObject(), b);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 2.5f}, 3.f).size(), 2u);
}

// A swept sphere touches a box where the box grown by its radius is rounded
// at edges and corners: a sweep past a corner, inside the grown box's bounds,
// misses. Still colliders, a body's collider and round shapes meet their
// true shape; one the sphere already overlaps counts only when the sweep goes
// further in; triggers count unless told not to.
TEST_F(PhysicsTest, SphereCastsTouchTheTrueShapeGrownByTheRadius) {
  Box(Object("crate", {0, 0, 10}), {2, 2, 2});
  auto* ball = Object("ball", {5, 0, 10});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  ball->AddComponent<Rigidbody>()->isKinematic = true;
  Object("pill", {-5, 0, 10})->AddComponent<CapsuleCollider>()->direction = 2;  // along z, 2 long
  auto* turned = Object("turned", {0, 10, 10});
  turned->transform().SetRotation(Euler({0, 0, 45}));
  Box(turned, {2, 2, 2});
  Box(Object("zone", {0, -10, 5}), {2, 2, 2}, true);
  Step();
  const float r = 0.5f;
  struct Case {
    Vector3 origin, dir;
    bool hits;
    const char* name;
    float distance;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, true, "crate", 8.5f},                                  // its face
      {{1.3f, 0, 0}, {0, 0, 1}, true, "crate", 9 - std::sqrt(r * r - 0.09f)},       // an edge
      {{1.3f, 1.3f, 0}, {0, 0, 1}, true, "crate", 9 - std::sqrt(r * r - 0.18f)},    // a corner
      {{1.45f, 1.45f, 0}, {0, 0, 1}, false, "", 0},                                 // past the corner
      {{5, 0.6f, 0}, {0, 0, 1}, true, "ball", 10 - std::sqrt(1 - 0.36f)},
      {{-5, 0.6f, 0}, {0, 0, 1}, true, "pill", 9.5f - std::sqrt(1 - 0.36f)},        // its near cap
      {{0, 0, 8.8f}, {0, 0, 1}, true, "crate", 0},                                  // overlapping, going in
      {{0, 0, 8.8f}, {0, 0, -1}, false, "", 0},                                     // overlapping, going out
      {{0, 10 + std::sqrt(2.f) + 0.4f, 0}, {0, 0, 1}, true, "turned", 9 - std::sqrt(r * r - 0.16f)},
      {{0, 10 + std::sqrt(2.f) + 0.6f, 0}, {0, 0, 1}, false, "", 0},                // beside its top edge
      {{0, -10, 0}, {0, 0, 1}, true, "zone", 3.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_EQ(Physics::SphereCast(c.origin, r, c.dir, hit, 20), c.hits)
        << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    if (!c.hits) continue;
    EXPECT_EQ(hit.name(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    // The point is on the shape, the sphere's centre one radius out along the normal.
    if (c.distance > 0) { EXPECT_NEAR(glm::length(c.origin + c.dir * hit.distance - hit.point), r, 1e-4f) << c.name; }
    EXPECT_NEAR(glm::length(hit.normal), 1.f, 1e-4f) << c.name;
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, r, {0, 0, 1}, hit, 20));
  EXPECT_NEAR(hit.point.z, 9.f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  ASSERT_TRUE(Physics::SphereCast({0, 0, 8.8f}, r, {0, 0, 1}, hit, 20));
  EXPECT_NEAR(hit.point.z, 9.f, 1e-4f);  // overlapping: the point on the face
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, r, {0, 0, 1}, hit, 8.4f));  // short of the face
  EXPECT_FALSE(Physics::SphereCast({0, -10, 0}, r, {0, 0, 1}, hit, 20, Physics::AllLayers, QueryTriggers::Ignore));
}

// Static colliders that never moved are answered from their bounds and then
// exactly: a ray inside the bounds of a turned box but beside the box misses,
// a ray onto its slanted face stops there, and round shapes stop at their
// surface.
TEST_F(PhysicsTest, RaysThroughStillCollidersMeetTheirTrueShape) {
  auto* diamond = Object("diamond", {0, 0, 5});
  diamond->transform().SetRotation(Euler({0, 0, 45}));
  Box(diamond);
  auto* ball = Object("ball", {3, 0, 5});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* pill = Object("pill", {-3, 0, 5});
  pill->AddComponent<CapsuleCollider>()->direction = 2;  // along z, 2 long
  const float h = std::sqrt(0.5f);                        // the diamond's half width
  struct Case {
    Vector3 origin;
    bool hits;
    const char* name;
    float distance;
  } cases[] = {
      {{0.6f, 0.6f, 0}, false, "", 0},        // inside the bounds, beside the box
      {{0, 0, 0}, true, "diamond", 5 - 0.5f},  // the face towards the ray
      {{0.3f, 0.3f, 0}, true, "diamond", 5 - 0.5f},
      {{h - 0.01f, 0, 0}, true, "diamond", 5 - 0.5f},
      {{h + 0.01f, 0, 0}, false, "", 0},
      {{3, 0.3f, 0}, true, "ball", 5 - std::sqrt(0.25f - 0.09f)},
      {{-3, 0.3f, 0}, true, "pill", 4.5f - std::sqrt(0.25f - 0.09f)},  // its near cap
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.origin, {0, 0, 1}, hit, 10), c.hits) << c.origin.x << "," << c.origin.y;
    if (!c.hits) continue;
    EXPECT_EQ(hit.name(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
  }
  // Sideways through the diamond's slanted faces: x = h - |y| at the near face.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-10, 0.2f, 5}, {1, 0, 0}, hit, 20));
  EXPECT_EQ(hit.name(), "pill");
  ASSERT_TRUE(Physics::Raycast({-1, 0.2f, 5}, {1, 0, 0}, hit, 20));
  EXPECT_EQ(hit.name(), "diamond");
  EXPECT_NEAR(hit.point.x, -(h - 0.2f), 1e-4f);
  EXPECT_NEAR(hit.normal.x, -h, 1e-4f);
  EXPECT_NEAR(hit.normal.y, h, 1e-4f);
  auto all = Physics::RaycastAll({-10, 0.2f, 5}, {1, 0, 0}, 20);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name(), "pill");
  EXPECT_EQ(all[1].name(), "diamond");
  EXPECT_EQ(all[2].name(), "ball");
}

namespace {
// The world of the tests below: a static batch big enough to be searched by
// its tree, turned and round shapes, a trigger, a body of two colliders and a
// body moved by script since the last step.
void BuildRayWorld(PhysicsTest& t) {
  int n = 0;
  for (int x = -3; x <= 3; ++x)
    for (int y = -2; y <= 2; ++y)
      for (int z = -2; z <= 2; ++z) {
        if (x == 0 && y == 0 && z == 0) continue;
        auto* b = t.Object("still" + std::to_string(n++), {x * 1.3f, y * 1.1f + 0.05f * x, z * 1.2f});
        if (n % 3 == 0) b->transform().SetRotation(Euler({10.f * x, 20.f * z, 0}));
        if (n % 5 == 0) b->AddComponent<SphereCollider>()->radius = 0.3f;
        else t.Box(b, {0.4f + 0.05f * float(n % 4), 0.5f, 0.45f});
      }
  EXPECT_GT(n, 128) << "the batch must be big enough for its tree";
  t.Box(t.Object("volume", {0.6f, 0.2f, 0.5f}), {0.3f, 0.3f, 0.3f}, true);
  auto* carrier = t.Object("carrier", {-0.4f, 0.6f, -0.5f});
  t.Body(carrier, false, true);
  t.Box(carrier, {0.2f, 0.2f, 0.2f});
  t.Box(t.Object("carried", {-0.4f, 0.9f, -0.5f}, &carrier->transform()), {0.1f, 0.1f, 0.1f});
  auto* mover = t.Object("mover", {5, 5, 5});
  t.Body(mover, false);
  t.Box(mover, {0.3f, 0.3f, 0.3f});
  t.Step();
  mover->transform().SetPosition({0.2f, -0.6f, 0.4f});  // moved by script, not yet stepped
}
}  // namespace

// Several rays from one point in one query meet exactly what each meets
// alone: the same colliders in the same order, at the same distances, points
// and normals; through a static batch big enough to be searched by its tree,
// turned and round shapes, triggers, a body of two colliders and a body moved
// by script since the last step; a ray starting inside a box leaves it out,
// and a direction of no length casts nothing.
TEST_F(PhysicsTest, RaysFromOnePointMeetWhatEachMeetsAlone) {
  BuildRayWorld(*this);
  const std::vector<Vector3> dirs = {{1, 0, 0},  {-1, 0, 0},    {0, 1, 0},      {0, -1, 0}, {0, 0, 1},
                                     {0, 0, -1}, {1, 1, 0.5f},  {-0.3f, 1, -2}, {0, 0, 0},  {2, -1, 1}};
  const Vector3 inside{0, 0, 0};
  Box(Object("shell box", inside), {0.3f, 0.3f, 0.3f});
  int hits = 0;
  for (Vector3 origin : {inside, Vector3{0.1f, 0.3f, -0.2f}, Vector3{-0.6f, -0.5f, 0.55f}})
    for (QueryTriggerInteraction q : {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore})
      for (float length : {0.5f, 3.f, Physics::Infinity}) {
        std::vector<std::vector<RaycastHit>> together(dirs.size(), std::vector<RaycastHit>(1));
        Physics::RaycastAllFrom(origin, dirs, length, together, Physics::AllLayers, q);
        for (std::size_t i = 0; i < dirs.size(); ++i) {
          const auto alone = Physics::RaycastAll(origin, dirs[i], length, Physics::AllLayers, q);
          const std::string at = "ray " + std::to_string(i) + " from " + std::to_string(origin.x) + " length " +
                                 std::to_string(length);
          ASSERT_EQ(together[i].size(), alone.size()) << at;
          for (std::size_t k = 0; k < alone.size(); ++k) {
            EXPECT_EQ(together[i][k].collider, alone[k].collider) << at << " hit " << k;
            EXPECT_EQ(together[i][k].distance, alone[k].distance) << at << " hit " << k;
            EXPECT_EQ(together[i][k].point, alone[k].point) << at << " hit " << k;
            EXPECT_EQ(together[i][k].normal, alone[k].normal) << at << " hit " << k;
            EXPECT_EQ(together[i][k].rigidbody, alone[k].rigidbody) << at << " hit " << k;
          }
          hits += static_cast<int>(alone.size());
          if (origin == inside) {
            for (const RaycastHit& h : together[i]) EXPECT_NE(h.name(), "shell box") << at;
          }
        }
        EXPECT_TRUE(together[8].empty()) << "no direction, no ray";
      }
  EXPECT_GT(hits, 100) << "the rays must meet things for the comparison to mean anything";
}

// Rays from several points cast together find, each, the nearest hit they
// find cast alone: the same collider at the same distance, point and normal;
// rays starting inside a box, hitting nothing, of no length or of no
// direction among them, triggers met or not.
TEST_F(PhysicsTest, RaysCastTogetherFindWhatEachFindsAlone) {
  BuildRayWorld(*this);
  const std::vector<RayQuery> rays = {{{0, 0, 0}, {1, 0, 0}, 3},           {{0.1f, 0.3f, -0.2f}, {0, -1, 0}, 0.5f},
                                      {{-0.6f, -0.5f, 0.55f}, {0, 0, 1}, Physics::Infinity},
                                      {{0.6f, 0.2f, 0.3f}, {0, 1, 0}, 0.02f}, {{0.6f, 0.2f, 0.5f}, {0, 0, 0}, 1},
                                      {{-0.4f, 0.6f, -0.5f}, {0.3f, -1, 0.2f}, 2}, {{20, 20, 20}, {1, 0, 0}, 5},
                                      {{0.2f, -0.6f, 0.7f}, {0, 0, -1}, 0.4f},  {{2, 1, 1}, {-2, -1, -1}, 0},
                                      {{1.3f, 1.1f, 0.6f}, {-1, -1, -1}, 10}, {{-5, 0, 0}, {1, 0, 0}, 3},
                                      {{0, -5, 0}, {0, 1, 0}, 4}, {{0, 0, -5}, {0, 0.01f, 1}, 6},
                                      {{5, 1.1f, 1.2f}, {-1, 0, 0}, 8}};
  int met = 0;
  for (QueryTriggerInteraction q : {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore}) {
    std::vector<RaycastHit> together(rays.size());
    const int got = Physics::RaycastEach(rays, together, Physics::AllLayers, q);
    int alone = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
      RaycastHit h;
      const bool hit = Physics::Raycast(rays[i].origin, rays[i].direction, h, rays[i].maxDistance, Physics::AllLayers, q);
      alone += hit;
      const std::string at = "ray " + std::to_string(i);
      ASSERT_EQ(together[i].collider != nullptr, hit) << at;
      if (!hit) continue;
      EXPECT_EQ(together[i].collider, h.collider) << at;
      EXPECT_EQ(together[i].distance, h.distance) << at;
      EXPECT_EQ(together[i].point, h.point) << at;
      EXPECT_EQ(together[i].normal, h.normal) << at;
      EXPECT_EQ(together[i].gameObject, h.gameObject) << at;
    }
    EXPECT_EQ(got, alone);
    met += alone;
    EXPECT_EQ(together[4].collider, nullptr) << "no direction, no ray";
    EXPECT_EQ(together[6].collider, nullptr) << "far from everything";
  }
  EXPECT_GT(met, 10) << "the rays must meet things for the comparison to mean anything";
  // Fewer answers than rays: only those are cast.
  RaycastHit one[1];
  EXPECT_EQ(Physics::RaycastEach(rays, one), 1);
  EXPECT_NE(one[0].collider, nullptr);
}

// A static batch finds, for rays and sweeps short and long, what the same
// colliders find standing alone (each moved by script once, in an object of
// its own): the same nearest collider at the same distance. Among them a
// floor and a long wall, which reach into many cells of a big batch's grid,
// and boxes lying on the cells' edges. `nx` by `nz` columns of three boxes.
struct BatchQueryTest : PhysicsTest {
  // `big`: enough colliders for the batch's grid, else few enough for one pass.
  void FindsWhatItsCollidersFindStandingAlone(int nx, int nz, bool big);
};

void BatchQueryTest::FindsWhatItsCollidersFindStandingAlone(int nx, int nz, bool big) {
  std::vector<GameObject*> still;
  for (int x = 0; x < nx; ++x)
    for (int z = 0; z < nz; ++z)
      for (int y = 0; y < 3; ++y) {
        auto* b = Object("b" + std::to_string(still.size()), {x * 1.25f, 0.5f + y * 0.9f, z * 1.5f});
        if ((x + z) % 4 == 0) b->transform().SetRotation(Euler({0, 30.f * float(y + 1), 0}));
        Box(b, {0.3f + 0.1f * float((x + y) % 3), 0.4f, 0.35f + 0.1f * float(z % 2)});
        still.push_back(b);
      }
  Box(still.emplace_back(Object("floor", {4.4f, -0.1f, 3.75f})), {12, 0.2f, 10});
  Box(still.emplace_back(Object("wall", {4.4f, 1.5f, -0.9f})), {12, 3, 0.2f});
  if (big) ASSERT_GT(still.size(), 140u) << "the batch must be big enough for its grid";
  else ASSERT_LE(still.size(), 128u) << "the batch must be small enough for one pass";
  Step();
  struct Cast {
    Collider* collider;
    float distance;
  };
  std::uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  };
  struct Query {
    Vector3 from, dir;
    float length, radius;
  };
  std::vector<Query> queries;
  for (int i = 0; i < 300; ++i) {
    const float length = i % 3 == 0 ? next(0.01f, 0.3f) : i % 3 == 1 ? next(0.3f, 3) : next(3, 20);
    queries.push_back({{next(-1, 10), next(-0.5f, 3.5f), next(-1.5f, 9)},
                       {next(-1, 1), next(-1, 1), next(-1, 1)},
                       length,
                       i % 4 == 0 ? next(0.05f, 0.4f) : 0.f});
  }
  auto castAll = [&] {
    std::vector<Cast> out;
    for (const Query& q : queries) {
      RaycastHit h;
      const bool got = q.radius > 0 ? Physics::SphereCast(q.from, q.radius, q.dir, h, q.length)
                                    : Physics::Raycast(q.from, q.dir, h, q.length);
      out.push_back(got ? Cast{h.collider, h.distance} : Cast{nullptr, 0});
    }
    return out;
  };
  const std::vector<Cast> batched = castAll();
  for (GameObject* b : still) b->transform().SetPosition(b->transform().position());
  const std::vector<Cast> alone = castAll();
  int met = 0;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    EXPECT_EQ(batched[i].collider, alone[i].collider) << "query " << i;
    EXPECT_EQ(batched[i].distance, alone[i].distance) << "query " << i;
    met += batched[i].collider != nullptr;
  }
  EXPECT_GT(met, 80) << "the queries must meet things for the comparison to mean anything";
}

TEST_F(BatchQueryTest, ABigBatchSearchedThroughItsGrid) {
  FindsWhatItsCollidersFindStandingAlone(8, 6, true);  // 146 colliders
}

// A small batch is searched by one pass over its children's bounds, eight
// at a time: 62 of them, the last eight short.
TEST_F(BatchQueryTest, ASmallBatchSearchedByOnePass) {
  FindsWhatItsCollidersFindStandingAlone(5, 4, false);
}
