// A pooled round (a trigger of its own that a script moves) keeps its
// physics object while hidden, to come back without being built again. While
// hidden it must be out of the world as any disabled collider is: no pairs,
// no events, no query hits; shown again, it is where it was shown, with the
// shape its fields have then, and starts afresh with an enter.
#include "PhysicsFixture.h"

#include "engine/core/Pool.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
bool HitsAlong(Vector3 from, Vector3 dir, float* distance = nullptr) {
  RaycastHit hit;
  const bool got = Physics::Raycast(from, dir, hit, 20.f, Physics::AllLayers, QueryTriggerInteraction::Collide);
  if (got && distance) *distance = hit.distance;
  return got;
}
}  // namespace

TEST_F(PhysicsTest, AHiddenPooledRoundIsOutOfTheWorldAndComesBackWhereItIsShown) {
  // The round's template, and a solid target (with a body, so pairs are tested) to meet.
  auto* tmpl = Object("round", {0, 0, 0});
  tmpl->SetActive(false);
  Box(tmpl, {1, 1, 1}, true);
  auto* target = Object("target", {0, 0, 0});
  Box(target);
  Body(target, false, true);
  auto* pt = target->AddComponent<EventProbe>();
  ObjectPool& pool = engine->world().pool();

  GameObject* round = pool.Spawn(*tmpl, {0, 0, 0}, Identity());
  auto* pr = round->AddComponent<EventProbe>();  // stays on the pooled copy
  Step();
  round->transform().SetPosition({0, 0, 0.1f});  // moved by script: a collider of its own from now on
  Step(2);
  ASSERT_EQ(pr->Steps("TriggerEnter"), (std::vector<int>{1}));
  const int shown = physics->colliderCount();

  pool.Despawn(round);
  ASSERT_FALSE(round->activeSelf());
  EXPECT_EQ(physics->colliderCount(), shown - 1);
  // Hidden: the target moves through its place and queries cross it, to no effect.
  for (float x : {0.2f, -0.2f, 0.f}) {
    target->transform().SetPosition({x, 0, 0});
    Step();
  }
  EXPECT_EQ(pr->log.size(), 3u);  // the enter and two stays from before, nothing since, no exit
  EXPECT_EQ(pt->Count("TriggerExit"), 0);
  EXPECT_EQ(pt->Count("TriggerEnter"), 1);
  round->transform().SetPosition({0, 5, 0});  // a hidden round moved: still nothing there
  Step();
  EXPECT_FALSE(HitsAlong({-5, 5, 0}, {1, 0, 0}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 0.5f).empty());

  // Shown again elsewhere, and larger: it is there with its new size, and
  // meets the target, moved there, with a new enter.
  round->GetComponent<BoxCollider>()->size = Vector3(2, 2, 2);
  target->transform().SetPosition({0, 0, 8});
  GameObject* again = pool.Spawn(*tmpl, {0, 0, 8}, Identity());
  ASSERT_EQ(again, round);
  float d = 0;
  EXPECT_TRUE(HitsAlong({-5, 0, 8}, {1, 0, 0}, &d));
  EXPECT_NEAR(d, 4.f, 1e-3f);
  EXPECT_FALSE(HitsAlong({-5, 0, 0.1f}, {1, 0, 0}));  // nothing left where it was hidden
  EXPECT_FALSE(HitsAlong({-5, 5, 0}, {1, 0, 0}));
  Step(2);
  EXPECT_EQ(pr->Steps("TriggerEnter"), (std::vector<int>{1, 8}));
  EXPECT_EQ(pt->Steps("TriggerEnter"), (std::vector<int>{1, 8}));
  EXPECT_EQ(physics->colliderCount(), shown);

  // Hidden and then destroyed, or destroyed while shown: nothing is left behind.
  pool.Despawn(round);
  Step();
  engine->world().DestroyImmediate(round);
  EXPECT_EQ(physics->colliderCount(), shown - 1);
  Step();
  GameObject* other = pool.Spawn(*tmpl, {0, 0, 8}, Identity());  // a new copy
  Step();
  EXPECT_EQ(pt->Steps("TriggerEnter"), (std::vector<int>{1, 8, 12}));
  pool.Despawn(other);  // left hidden when the engine goes
}

// The pool fires a round again in the frame its last life ended: hidden and
// shown before any step or query, it keeps its proxy, moved to where it is
// shown. It must meet only what is there, with a new enter, and nothing of
// where it was; a round hidden for good, or hidden again before the next
// step, leaves nothing behind.
TEST_F(PhysicsTest, ARoundFiredAgainBeforeTheNextStepMeetsOnlyWhatIsWhereItIsShown) {
  auto* tmpl = Object("round", {0, 0, 0});
  tmpl->SetActive(false);
  Box(tmpl, {1, 1, 1}, true);
  auto target = [&](const char* name, float z) {
    auto* go = Object(name, {0, 0, z});
    Box(go);
    Body(go, false, true);
    return go->AddComponent<EventProbe>();
  };
  EventProbe* nearT = target("near", 0);
  EventProbe* farT = target("far", 20);
  ObjectPool& pool = engine->world().pool();
  auto fire = [&](Vector3 at) {
    GameObject* go = pool.Spawn(*tmpl, at, Identity());
    if (!go->GetComponent<EventProbe>()) go->AddComponent<EventProbe>();
    return go;
  };
  using Log = std::vector<std::string>;
  auto logOf = [](EventProbe* p) {
    Log out;
    for (auto& e : p->log) out.push_back(e.what + " " + e.other + " " + std::to_string(e.step));
    p->log.clear();
    return out;
  };
  GameObject* r = fire({0, 0, 0});
  GameObject* s = fire({0, 0, 20});
  Step();
  r->transform().SetPosition({0, 0, 0.1f});  // moved by script: objects of their own from now on
  s->transform().SetPosition({0, 0, 20.1f});
  Step();
  auto* pr = r->GetComponent<EventProbe>();
  auto* ps = s->GetComponent<EventProbe>();
  ASSERT_EQ(logOf(pr), (Log{"TriggerEnter near 1", "TriggerStay near 2"}));
  ASSERT_EQ(logOf(ps), (Log{"TriggerEnter far 1", "TriggerStay far 2"}));
  logOf(nearT), logOf(farT);

  // Both fired again, each where the other was: each meets the target there alone.
  pool.Despawn(r);
  pool.Despawn(s);
  ASSERT_EQ(fire({0, 0, 0}), s);
  ASSERT_EQ(fire({0, 0, 20}), r);
  Step();
  EXPECT_EQ(logOf(pr), (Log{"TriggerEnter far 3"}));
  EXPECT_EQ(logOf(ps), (Log{"TriggerEnter near 3"}));
  EXPECT_EQ(logOf(farT), (Log{"TriggerEnter round 3"}));
  EXPECT_EQ(logOf(nearT), (Log{"TriggerEnter round 3"}));

  // Fired again where it already was: a new life there too.
  pool.Despawn(r);
  ASSERT_EQ(fire({0, 0, 20}), r);
  Step();
  EXPECT_EQ(logOf(pr), (Log{"TriggerEnter far 4"}));
  EXPECT_EQ(logOf(farT), (Log{"TriggerEnter round 4"}));

  // Out in the open, hidden, then a query before any step: nothing where it
  // was. Fired again, a query finds it where it is now, not where it was.
  r->transform().SetPosition({0, 3, 40});
  Step();
  EXPECT_EQ(logOf(pr), (Log{"TriggerExit far 5"}));
  EXPECT_EQ(logOf(farT), (Log{"TriggerExit round 5"}));
  pool.Despawn(r);
  EXPECT_FALSE(HitsAlong({-5, 3, 40}, {1, 0, 0}));
  ASSERT_EQ(fire({0, 3, 60}), r);
  EXPECT_TRUE(HitsAlong({-5, 3, 60}, {1, 0, 0}));
  EXPECT_FALSE(HitsAlong({-5, 3, 40}, {1, 0, 0}));

  // Hidden, fired again at a target and hidden again before the step: gone.
  pool.Despawn(r);
  ASSERT_EQ(fire({0, 0, 20}), r);
  pool.Despawn(r);
  Step(2);
  EXPECT_TRUE(pr->log.empty());
  EXPECT_TRUE(farT->log.empty());
  EXPECT_FALSE(HitsAlong({-5, 3, 60}, {1, 0, 0}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 20}, 0.3f).size(), 1u);  // the far target alone
  pool.Despawn(s);
}
