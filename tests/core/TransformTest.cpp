#include <gtest/gtest.h>

#include <cmath>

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
    parent = &t;
  }
}
