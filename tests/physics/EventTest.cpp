// Contact and trigger events: who gets them, and in which steps.
#include <algorithm>

#include "PhysicsFixture.h"

using namespace eng;

namespace {

// How the object that travels through the other is set up.
struct TriggerCase {
  const char* label;
  bool moverIsTrigger;  // else the fixed object is the trigger
  bool moverBody;       // the mover has a rigid body
  bool kinematic;
};

class TriggerTimeline : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

}  // namespace

// The mover is put outside (step 1), inside for three steps (2-4), then
// outside again (5): enter once in 2, stay in 3 and 4, exit once in 5, on
// both objects, and never a collision event.
TEST_P(TriggerTimeline, EnterStayExitOnceEachInTheirSteps) {
  const TriggerCase& tc = GetParam();
  auto* fixed = Object("volume", {0, 0, 0});
  Box(fixed, {1, 1, 1}, !tc.moverIsTrigger);
  auto* mover = Object("drone", {-5, 0, 0});
  Box(mover, {0.4f, 0.4f, 0.4f}, tc.moverIsTrigger);
  if (tc.moverBody) Body(mover, false, tc.kinematic);
  auto* pf = fixed->AddComponent<EventProbe>();
  auto* pm = mover->AddComponent<EventProbe>();

  const float xs[] = {-5, 0, 0.1f, -0.1f, 5, 5};
  for (float x : xs) {
    mover->transform().SetPosition({x, 0, 0});
    Step();
  }
  for (auto* p : {pf, pm}) {
    EXPECT_EQ(p->Steps("TriggerEnter"), std::vector<int>{2}) << tc.label;
    EXPECT_EQ(p->Steps("TriggerStay"), (std::vector<int>{3, 4})) << tc.label;
    EXPECT_EQ(p->Steps("TriggerExit"), std::vector<int>{5}) << tc.label;
    EXPECT_EQ(p->Count("CollisionEnter") + p->Count("CollisionStay"), 0) << tc.label;
  }
  ASSERT_FALSE(pf->log.empty());
  EXPECT_EQ(pf->log.front().other, "drone");
  EXPECT_EQ(pm->log.front().other, "volume");
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerTimeline,
    ::testing::Values(TriggerCase{"bodyless collider into a static trigger", false, false, false},
                      TriggerCase{"bodyless trigger into a static collider", true, false, false},
                      TriggerCase{"kinematic body into a static trigger", false, true, true},
                      TriggerCase{"gravity-free dynamic body into a static trigger", false, true, false},
                      TriggerCase{"trigger on a kinematic body into a static collider", true, true, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A wide trigger sweeps along x over a row of boxes, touching one or two at
// a time: box i (x = 2.25 + 2i) is entered in step 1 + 4i, stayed in through
// step 8 + 4i and left in step 9 + 4i, so enters, stays and exits of
// different pairs share steps. One row's boxes are made left to right, the
// other's right to left, so that pairs meet in either order.
TEST_F(PhysicsTest, ManyPairsEachGetTheirOwnEnterStayAndExit) {
  std::vector<EventProbe*> probes[2];
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < 4; ++k) {
      int i = row == 0 ? k : 3 - k;
      auto* box = Object("box" + std::to_string(i), {2.25f + 2.f * float(i), 0, 10.f * float(row)});
      Box(box);
      probes[row].push_back(box->AddComponent<EventProbe>());
    }
    if (row == 1) std::reverse(probes[row].begin(), probes[row].end());
  }
  Transform* sweepers[2];
  for (int row = 0; row < 2; ++row) {
    auto* go = Object("sweeper", {-5, 0, 10.f * float(row)});
    Box(go, {3, 1, 1}, true);
    Body(go, false, true);
    sweepers[row] = &go->transform();
  }
  for (int k = 1; k <= 24; ++k) {
    for (int row = 0; row < 2; ++row) sweepers[row]->SetPosition({0.5f * float(k), 0, 10.f * float(row)});
    Step();
  }
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 4; ++i) {
      std::vector<std::pair<std::string, int>> want{{"TriggerEnter", 1 + 4 * i}};
      for (int k = 2 + 4 * i; k <= 8 + 4 * i; ++k) want.emplace_back("TriggerStay", k);
      want.emplace_back("TriggerExit", 9 + 4 * i);
      std::vector<std::pair<std::string, int>> got;
      for (auto& e : probes[row][i]->log) got.emplace_back(e.what, e.step);
      EXPECT_EQ(got, want) << "row " << row << ", box " << i;
    }
}

TEST_F(PhysicsTest, StaticCollidersThatNeverMoveReportNothing) {
  auto* a = Object("a", {0, 0, 0});
  Box(a, {1, 1, 1}, true);
  auto* b = Object("b", {0.2f, 0, 0});
  Box(b);
  auto* p = a->AddComponent<EventProbe>();
  Step(3);
  EXPECT_TRUE(p->log.empty());
}

TEST_F(PhysicsTest, ContactBeginReachesBothObjects) {
  Floor();
  auto* floor = engine->world().Find("floor");
  auto* ball = Object("ball", {0, 0.6f, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = Body(ball);
  auto* pf = floor->AddComponent<EventProbe>();
  auto* pb = ball->AddComponent<EventProbe>();
  Step(30);

  ASSERT_EQ(pb->Count("CollisionEnter"), 1);
  ASSERT_EQ(pf->Count("CollisionEnter"), 1);
  EXPECT_EQ(pb->Steps("CollisionEnter"), pf->Steps("CollisionEnter"));
  EXPECT_GT(pb->Count("CollisionStay"), 10);
  EXPECT_EQ(pb->Count("TriggerEnter"), 0);

  const Collision& onBall = pb->collisions[0];
  EXPECT_EQ(onBall.gameObject, floor);
  EXPECT_EQ(onBall.rigidbody, nullptr);
  ASSERT_FALSE(onBall.contacts.empty());
  EXPECT_GT(onBall.normal.y, 0.9f);  // away from the floor, towards the ball
  EXPECT_GT(onBall.relativeVelocity.y, 0.5f);  // seen from the ball, the floor comes up at it
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.f, 0.05f);

  const Collision& onFloor = pf->collisions[0];
  EXPECT_EQ(onFloor.gameObject, ball);
  EXPECT_EQ(onFloor.rigidbody, rb);
  EXPECT_LT(onFloor.normal.y, -0.9f);
  EXPECT_NEAR(onFloor.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-5f);  // the ball was coming down
}

TEST_F(PhysicsTest, CollisionExitWhenABodyLeaves) {
  Floor();
  auto* box = Object("crate", {0, 0.5f, 0});
  Box(box);
  auto* rb = Body(box);
  auto* p = box->AddComponent<EventProbe>();
  Step(5);
  ASSERT_EQ(p->Count("CollisionEnter"), 1);
  rb->velocity = {0, 8, 0};
  Step(10);
  EXPECT_EQ(p->Count("CollisionExit"), 1);
  EXPECT_EQ(p->log.back().what, "CollisionExit");
}

TEST_F(PhysicsTest, EventsGoOnlyToLiveComponents) {
  auto* fixed = Object("volume", {0, 0, 0});
  Box(fixed, {1, 1, 1}, true);
  auto* on = fixed->AddComponent<EventProbe>();
  auto* off = fixed->AddComponent<EventProbe>();
  off->SetEnabled(false);
  auto* mover = Object("drone", {-5, 0, 0});
  Box(mover);
  Step();
  mover->transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(on->Count("TriggerEnter"), 1);
  EXPECT_TRUE(off->log.empty());
}

// A collider switched off mid-overlap leaves the world silently: no exit, no
// more stays; switched on again, the overlap starts afresh.
TEST_F(PhysicsTest, DisablingAColliderStopsItsEvents) {
  auto* fixed = Object("volume", {0, 0, 0});
  Box(fixed, {1, 1, 1}, true);
  auto* mover = Object("drone", {-5, 0, 0});
  auto* box = Box(mover);
  auto* pf = fixed->AddComponent<EventProbe>();
  Step();
  mover->transform().SetPosition({0, 0, 0});
  Step(2);
  ASSERT_EQ(pf->Count("TriggerEnter"), 1);
  ASSERT_EQ(pf->Count("TriggerStay"), 1);

  box->SetEnabled(false);
  Step(3);
  EXPECT_EQ(pf->Count("TriggerStay"), 1);
  EXPECT_EQ(pf->Count("TriggerExit"), 0);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));

  box->SetEnabled(true);
  Step();
  EXPECT_EQ(pf->Steps("TriggerEnter"), (std::vector<int>{2, 7}));

  // The same for an object switched off and back on.
  mover->SetActive(false);
  Step(2);
  EXPECT_EQ(pf->Count("TriggerExit"), 0);
  EXPECT_EQ(pf->Count("TriggerStay"), 1);
  mover->SetActive(true);
  Step();
  EXPECT_EQ(pf->Steps("TriggerEnter"), (std::vector<int>{2, 7, 10}));
}

namespace {
// Removes whatever touches it, at once, from inside the handler.
struct Shredder : Component {
  int hits = 0;
  void OnTriggerEnter(Collider& other) override {
    ++hits;
    engine().world().DestroyImmediate(&other.gameObject());
  }
  static Engine& engine() { return Engine::current(); }
};
}  // namespace

TEST_F(PhysicsTest, AHandlerMayRemoveTheOtherObjectAtOnce) {
  auto* fixed = Object("shredder", {0, 0, 0});
  Box(fixed, {2, 2, 2}, true);
  auto* s = fixed->AddComponent<Shredder>();
  auto* pf = fixed->AddComponent<EventProbe>();
  for (int i = 0; i < 3; ++i) {
    auto* m = Object("junk" + std::to_string(i), {-5, float(i) * 0.3f - 0.3f, 0});
    Box(m, {0.2f, 0.2f, 0.2f});
    m->AddComponent<EventProbe>();
  }
  Step();
  for (int i = 0; i < 3; ++i) engine->world().Find("junk" + std::to_string(i))->transform().SetPosition({0, float(i) * 0.3f - 0.3f, 0});
  Step(3);
  EXPECT_EQ(s->hits, 3);
  // Once the other party is gone the event is over: later components on the
  // shredder hear nothing of it (and never see a dangling collider).
  EXPECT_EQ(pf->Count("TriggerEnter"), 0);
  EXPECT_EQ(engine->world().Find("junk0"), nullptr);
  EXPECT_EQ(pf->Count("TriggerExit"), 0);
  EXPECT_EQ(physics->colliderCount(), 1);
}

TEST_F(PhysicsTest, AChildColliderReportsToItselfAndToItsBody) {
  auto* fixed = Object("volume", {0, 0, 0});
  Box(fixed, {1, 1, 1}, true);
  auto* drone = Object("drone", {-5, 0, 0});
  Body(drone, false, true);
  auto* hull = Object("hull", {-5, 0, 0}, &drone->transform());
  Box(hull, {0.3f, 0.3f, 0.3f});
  auto* pd = drone->AddComponent<EventProbe>();
  auto* ph = hull->AddComponent<EventProbe>();
  Step();
  drone->transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(pd->Count("TriggerEnter"), 1);
  EXPECT_EQ(ph->Count("TriggerEnter"), 1);
}

// A trigger switched to a solid collider at run time stops bodies from then on.
TEST_F(PhysicsTest, SwitchingATriggerToSolidTakesEffectAtTheNextStep) {
  auto* pad = Object("pad", {0, 0, 0});
  auto* box = Box(pad, {4, 0.5f, 4}, true);
  auto* ball = Object("ball", {0, 2, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* rb = Body(ball);
  auto* p = ball->AddComponent<EventProbe>();
  Step(60);
  EXPECT_LT(ball->transform().position().y, -1.f);  // fell through
  EXPECT_EQ(p->Count("TriggerEnter"), 1);
  EXPECT_EQ(p->Count("CollisionEnter"), 0);

  box->isTrigger = false;
  ball->transform().SetPosition({0, 2, 0});
  rb->velocity = Vector3(0);
  Step(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);  // rests on the pad's top (0.25) plus its radius
  EXPECT_EQ(p->Count("CollisionEnter"), 1);
  EXPECT_EQ(p->Count("TriggerEnter"), 1);
}

// A script-moved collider that stops inside another keeps hearing Stay in
// every step while it stands still, and Exit once it is moved out.
TEST_F(PhysicsTest, AMovedColliderStandingStillInsideStaysUntilMovedOut) {
  for (bool moverIsTrigger : {true, false}) {
    SCOPED_TRACE(moverIsTrigger ? "trigger moved into a solid" : "solid moved into a trigger");
    auto* fixed = Object("volume", {0, 0, 0});
    Box(fixed, {1, 1, 1}, !moverIsTrigger);
    auto* mover = Object("drone", {-5, 0, 0});
    Box(mover, {0.4f, 0.4f, 0.4f}, moverIsTrigger);
    auto* pm = mover->AddComponent<EventProbe>();
    const int s = EventProbe::step;  // steps so far
    Step();
    mover->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 5; ++i) Step();  // steps 2-6: moved once, then left alone
    mover->transform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(pm->Steps("TriggerEnter"), std::vector<int>{s + 2});
    EXPECT_EQ(pm->Steps("TriggerStay"), (std::vector<int>{s + 3, s + 4, s + 5, s + 6}));
    EXPECT_EQ(pm->Steps("TriggerExit"), std::vector<int>{s + 7});
    engine->world().DestroyImmediate(fixed);
    engine->world().DestroyImmediate(mover);
  }
}

// A kinematic body standing still inside a trigger keeps hearing Stay in
// every step (it sleeps through them), also when another trigger changes and
// the static triggers are built anew around it, and Exit once it is moved out.
TEST_F(PhysicsTest, AStillKinematicBodyStaysInsideUntilMovedOut) {
  auto* zone = Object("zone", {0, 0, 0});
  Box(zone, {1, 1, 1}, true);
  auto* item = Object("item", {-5, 0, 0});
  Box(item, {0.4f, 0.4f, 0.4f});
  Body(item, false, true);
  auto* hint = Box(Object("hint", {9, 0, 0}), {1, 1, 1}, true);
  auto* probe = item->AddComponent<EventProbe>();
  const int s = EventProbe::step;
  Step();
  item->transform().SetPosition({0, 0, 0});
  Step(2);                  // steps 2-3: moved once, then left alone
  hint->size = {2, 1, 1};   // the batch of static triggers is built anew
  Step(3);                  // steps 4-6
  item->transform().SetPosition({5, 0, 0});
  Step();
  EXPECT_EQ(probe->Steps("TriggerEnter"), std::vector<int>{s + 2});
  EXPECT_EQ(probe->Steps("TriggerStay"), (std::vector<int>{s + 3, s + 4, s + 5, s + 6}));
  EXPECT_EQ(probe->Steps("TriggerExit"), std::vector<int>{s + 7});
}
