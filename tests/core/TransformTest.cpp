#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
class Transforms : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{{}, 0.02f, 0.25f, 1, true}};
  World& world = engine.world();
};
}  // namespace

TEST(Rotation, EulerAppliesZThenXThenYAndReadsBackIn0To360) {
  // Yaw 90 turns forward (z) to the right (x) in a left-handed, y-up world.
  ExpectVec(Euler(0, 90, 0) * vec3::forward, vec3::right);
  // Pitch 90 turns forward down.
  ExpectVec(Euler(90, 0, 0) * vec3::forward, vec3::down);
  // Roll first, then pitch, then yaw: compare with the composition.
  Quaternion q = Euler(30, 40, 50);
  Quaternion manual = AngleAxis(40, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(50, vec3::forward);
  ExpectVec(q * Vector3{1, 2, 3}, manual * Vector3{1, 2, 3});
  struct Case { Vector3 in, out; };
  for (Case c : {Case{{30, 40, 50}, {30, 40, 50}}, Case{{-10, -20, -30}, {350, 340, 330}},
                 Case{{0, 370, 0}, {0, 10, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
    ExpectVec(EulerAngles(Euler(c.in)), c.out, 1e-2f);
  }
}

TEST_F(Transforms, WorldAndLocalAgreeThroughAParent) {
  GameObject* p = world.CreateObject("P");
  GameObject* c = world.CreateObject("C", &p->transform());
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(Euler(0, 90, 0));
  p->transform().SetLocalScale({2, 2, 2});
  c->transform().SetLocalPosition({0, 0, 1});
  ExpectVec(c->transform().position(), {12, 0, 0});
  ExpectVec(c->transform().forward(), vec3::right);
  ExpectVec(c->transform().lossyScale(), {2, 2, 2});
  ExpectVec(p->transform().InverseTransformPoint(c->transform().position()), {0, 0, 1});
  ExpectVec(p->transform().TransformDirection(vec3::forward), vec3::right);
  ExpectVec(p->transform().TransformVector(vec3::forward), {2, 0, 0});
  c->transform().SetPosition({10, 5, 0});
  ExpectVec(c->transform().localPosition(), {0, 2.5f, 0});
  Matrix4x4 roundTrip = p->transform().worldToLocalMatrix() * p->transform().localToWorldMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(roundTrip[i][j], i == j ? 1.f : 0.f, 1e-5f);
  // Read before, then the parent and a new grandparent turn: the child follows.
  GameObject* g = world.CreateObject("G");
  p->transform().SetParent(&g->transform());
  p->transform().SetRotation(Euler(0, 180, 0));
  ExpectVec(c->transform().forward(), vec3::back);
  g->transform().SetRotation(Euler(0, 90, 0));
  ExpectVec(c->transform().forward(), vec3::left);
  ExpectVec(c->transform().eulerAngles(), {0, 270, 0}, 1e-2f);
}

TEST_F(Transforms, ReparentingKeepsTheWorldPose) {
  GameObject* magnet = world.CreateObject("Magnet");
  GameObject* item = world.CreateObject("Item");
  magnet->transform().SetPosition({1, 2, 3});
  magnet->transform().SetRotation(Euler(0, 45, 0));
  item->transform().SetPosition({4, 5, 6});
  item->transform().SetRotation(Euler(10, 20, 30));
  Quaternion before = item->transform().rotation();
  item->transform().SetParent(&magnet->transform());
  ExpectVec(item->transform().position(), {4, 5, 6});
  EXPECT_LT(Angle(item->transform().rotation(), before), 0.05f);
  magnet->transform().Translate({0, 1, 0}, Space::World);
  ExpectVec(item->transform().position(), {4, 6, 6});  // the child travels with its parent
  item->transform().SetParent(nullptr);
  ExpectVec(item->transform().position(), {4, 6, 6});
  EXPECT_EQ(magnet->transform().childCount(), 0);
}

TEST_F(Transforms, TranslateRotateLookAt) {
  Transform& t = world.CreateObject("T")->transform();
  t.SetRotation(Euler(0, 90, 0));
  t.Translate({0, 0, 1});  // own space: along its forward, which is +x
  ExpectVec(t.position(), {1, 0, 0});
  t.Translate({0, 0, 1}, Space::World);
  ExpectVec(t.position(), {1, 0, 1});
  t.SetPosition({0, 0, 0});
  t.LookAt(Vector3{0, 0, -5});
  ExpectVec(t.forward(), vec3::back);
  t.SetPosition({1, 0, 0});
  t.SetRotation(Identity());
  t.RotateAround({0, 0, 0}, vec3::up, 90);
  ExpectVec(t.position(), {0, 0, -1});
  ExpectVec(t.forward(), vec3::right);
  t.Rotate({0, -90, 0});
  ExpectVec(t.forward(), vec3::forward);
}

TEST_F(Transforms, VersionBumpsForDescendantsOnly) {
  GameObject* p = world.CreateObject("P");
  GameObject* c = world.CreateObject("C", &p->transform());
  GameObject* other = world.CreateObject("O");
  auto pv = p->transform().version(), cv = c->transform().version(), ov = other->transform().version();
  p->transform().SetLocalPosition({1, 0, 0});
  EXPECT_GT(p->transform().version(), pv);
  EXPECT_GT(c->transform().version(), cv);
  EXPECT_EQ(other->transform().version(), ov);
}

// Replays compare logs that print positions, so a world matrix must keep the
// very values of translate * rotate * scale multiplied out in 4x4, parents
// first: equal entries, and the translation's zeros of the same sign.
TEST_F(Transforms, WorldMatricesAreTheFullProductsToTheLastBit) {
  struct Pose {
    Vector3 p, euler, s;
  };
  const Pose poses[] = {
      {{-0.f, -9, -3}, {0, 0, 0}, {1, 1, 1}},
      {{-0.f, 0.25f, -0.f}, {0, 90, 0}, {-1, 2, 0.5f}},
      {{1.5f, -0.f, 7}, {33, -120, 10}, {0.3f, -0.3f, 1}},
      {{-2, 3, 0}, {-90, 0, 180}, {1, 1, -4}},
  };
  Transform* parent = nullptr;
  Matrix4x4 expected(1.f);
  for (const Pose& pose : poses) {
    GameObject* go = world.CreateObject("T", parent);
    Transform& t = go->transform();
    t.SetLocalPosition(pose.p);
    t.SetLocalEulerAngles(pose.euler);
    t.SetLocalScale(pose.s);
    const Matrix4x4 local = glm::translate(Matrix4x4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                            glm::scale(Matrix4x4(1.f), t.localScale());
    expected = parent ? expected * local : local;
    const Matrix4x4& got = t.localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(got[i][j], expected[i][j]) << "column " << i << " row " << j;
    for (int j = 0; j < 3; ++j) EXPECT_EQ(std::signbit(got[3][j]), std::signbit(expected[3][j])) << "row " << j;
    // Below a parent, the position, read on its own after a turn, is that
    // last column. (A root's is its local position as set, -0 kept.)
    if (!parent) {
      parent = &t;
      continue;
    }
    t.SetLocalEulerAngles(pose.euler + Vector3(7, 11, 13));
    const Vector3 alone = t.position();
    const Matrix4x4& turned = t.localToWorldMatrix();
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(alone[j], turned[3][j]) << "row " << j;
      EXPECT_EQ(std::signbit(alone[j]), std::signbit(turned[3][j])) << "row " << j;
    }
    t.SetLocalEulerAngles(pose.euler);
    parent = &t;
  }
}

// World poses are built when read: whatever was read before a move, a read
// after it gives the pose of the chain as it now stands, at every depth,
// after a re-parenting, and under a hidden parent too.
TEST_F(Transforms, AReadAfterAnAncestorMovesSeesTheNewPose) {
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B", &a->transform());
  GameObject* c = world.CreateObject("C", &b->transform());
  GameObject* other = world.CreateObject("Other");
  Transform &ta = a->transform(), &tb = b->transform(), &tc = c->transform(), &to = other->transform();
  tb.SetLocalPosition({0, 1, 0});
  tc.SetLocalPosition({0, 0, 2});
  to.SetPosition({10, 0, 0});
  // Read everything once, so that every cache is filled.
  ExpectVec(tc.position(), {0, 1, 2});
  ExpectVec(tc.forward(), vec3::forward);
  ExpectVec(tc.InverseTransformPoint({0, 1, 3}), {0, 0, 1});

  ta.SetRotation(Euler(0, 90, 0));  // the grandparent: B and C are not told
  ExpectVec(tc.position(), {2, 1, 0});
  ExpectVec(tc.forward(), vec3::right);
  ExpectVec(tc.InverseTransformPoint({3, 1, 0}), {0, 0, 1});
  ExpectVec(tb.position(), {0, 1, 0});

  ta.SetPosition({0, 5, 0});  // read the middle one first, then the leaf
  ExpectVec(tb.position(), {0, 6, 0});
  ExpectVec(tc.position(), {2, 6, 0});

  tc.SetParent(&to, false);  // the same local pose under another parent
  ExpectVec(tc.position(), {10, 0, 2});
  ta.SetPosition({0, -5, 0});
  ExpectVec(tc.position(), {10, 0, 2});
  to.SetPosition({20, 0, 0});
  ExpectVec(tc.position(), {20, 0, 2});
  ExpectVec(tc.rotation() * vec3::forward, vec3::forward);

  other->SetActive(false);
  to.SetPosition({30, 0, 0});
  ExpectVec(tc.position(), {30, 0, 2});
}

TEST_F(Transforms, VersionsChangeOnEveryMoveAboveAndNeverComeBack) {
  GameObject* p = world.CreateObject("P");
  GameObject* q = world.CreateObject("Q");
  GameObject* c = world.CreateObject("C", &p->transform());
  Transform& t = c->transform();
  std::vector<std::uint64_t> seen{t.version()};
  auto changed = [&](const char* what) {
    const std::uint64_t v = t.version();
    EXPECT_EQ(std::find(seen.begin(), seen.end(), v), seen.end()) << what;
    seen.push_back(v);
  };
  q->transform().SetPosition({1, 0, 0});
  EXPECT_EQ(t.version(), seen.back()) << "another root moved";
  p->transform().SetPosition({1, 0, 0});
  changed("the parent moved");
  t.SetLocalPosition({0, 1, 0});
  changed("it moved");
  t.SetParent(&q->transform());
  changed("re-parented under an older root");
  p->transform().SetPosition({2, 0, 0});
  EXPECT_EQ(t.version(), seen.back()) << "the old parent moved";
  t.SetParent(nullptr);
  changed("made a root");
}

// A move tells the watches below it, through branches that hold none, in
// the order the subtree runs (parents first, children in order), once each
// until the list is read; a branch taken elsewhere is told by its new
// parents only.
TEST_F(Transforms, AMoveReachesEveryWatchBelowItOnceInTreeOrder) {
  GameObject* root = world.CreateObject("Root");
  GameObject* bare = world.CreateObject("Bare", &root->transform());
  GameObject* deep = world.CreateObject("Deep", &world.CreateObject("Mid", &bare->transform())->transform());
  GameObject* near = world.CreateObject("Near", &root->transform());
  GameObject* elsewhere = world.CreateObject("Elsewhere");
  std::vector<MoveWatch*> moved;
  MoveWatch wDeep{&deep->transform(), &moved}, wNear{&near->transform(), &moved}, wRoot{&root->transform(), &moved};
  deep->transform().SetMoveWatch(&wDeep);
  near->transform().SetMoveWatch(&wNear);
  root->transform().SetMoveWatch(&wRoot);
  auto take = [&] {
    std::vector<MoveWatch*> got = moved;
    for (MoveWatch* w : moved) w->slot = -1;
    moved.clear();
    return got;
  };
  root->transform().SetPosition({1, 0, 0});
  root->transform().SetPosition({2, 0, 0});
  EXPECT_EQ(take(), (std::vector<MoveWatch*>{&wRoot, &wDeep, &wNear}));
  bare->transform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(take(), std::vector<MoveWatch*>{&wDeep});
  near->transform().SetLocalPosition({0, 1, 0});
  EXPECT_EQ(take(), std::vector<MoveWatch*>{&wNear});

  bare->transform().SetParent(&elsewhere->transform());
  EXPECT_EQ(take(), std::vector<MoveWatch*>{&wDeep});
  root->transform().SetPosition({3, 0, 0});
  EXPECT_EQ(take(), (std::vector<MoveWatch*>{&wRoot, &wNear}));
  elsewhere->transform().SetPosition({0, 0, 1});
  EXPECT_EQ(take(), std::vector<MoveWatch*>{&wDeep});
  ExpectVec(deep->transform().position(), {2, 0, 1});
  deep->transform().SetMoveWatch(nullptr);
  near->transform().SetMoveWatch(nullptr);
  root->transform().SetMoveWatch(nullptr);
}
