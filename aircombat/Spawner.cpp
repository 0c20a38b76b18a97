/*
 * Hides its own mesh at the start, then tops up the tagged population; the frame counter keeps
 * running while that population is full, so a later loss can be replaced without a new wait.
 */
#include "aircombat/Spawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"

DH_COMPONENT(Spawner) {
  t.field("Objectman", &Spawner::Objectman).required();
  t.field("timeSpawn", &Spawner::timeSpawn);
  t.field("timeSpawnMax", &Spawner::timeSpawnMax);
  t.field("enemyCount", &Spawner::enemyCount);
  t.field("radian", &Spawner::radian);
}

void Spawner::Start() {
  if (auto* r = GetComponent<eng::MeshRenderer>()) r->SetEnabled(false);
}

void Spawner::Update() {
  eng::Transform* tmpl = Objectman.get();
  if (!tmpl) return;
  // Counted by tag, not by who spawned them, so other objects sharing the template's tag use up
  // places as well.
  float count = static_cast<float>(eng::FindGameObjectsWithTag(tmpl->gameObject().tag()).size());
  timeSpawn += 1;
  if (!(count < enemyCount)) return;
  if (timeSpawn < (timeSpawnMax <= 0 ? 10 : timeSpawnMax)) return;
  eng::Vector3 at = transform().position() + eng::Vector3{static_cast<float>(eng::Random::Range(-radian, radian)), 20,
                                                          static_cast<float>(eng::Random::Range(-radian, radian))};
  eng::GameObject* copy = eng::Instantiate(tmpl->gameObject(), at, eng::Identity());
  eng::Transform& ct = copy->transform();
  // Read before the scale is overwritten: a copy with x scale 2 becomes (5 to 20, 2, 2).
  float x = ct.localScale().x;
  ct.SetLocalScale({static_cast<float>(eng::Random::Range(5, 20)), x, x});
  timeSpawn = 0;
}
