/*
 * Tops up the number of objects that carry Tag, one spawn at a time. Start and each spawn attempt
 * draw the template for the next one, and Update checks the count before the timer.
 */
#include "aircombat/EnemySpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

DH_COMPONENT(EnemySpawner) {
  t.field("Enabled", &EnemySpawner::Enabled);
  t.field("Objectman", &EnemySpawner::Objectman).atLeast(1).allSet();
  t.field("timeSpawn", &EnemySpawner::timeSpawn);
  t.field("enemyCount", &EnemySpawner::enemyCount);
  t.field("radius", &EnemySpawner::radius);
  t.field("Tag", &EnemySpawner::Tag).required();
  t.field("Type", &EnemySpawner::Type);
  t.field("timetemp", &EnemySpawner::timetemp);
  t.field("indexSpawn", &EnemySpawner::indexSpawn);
}

void EnemySpawner::Start() {
  indexSpawn = eng::Random::Range(0, static_cast<int>(Objectman.size()));
  timetemp = eng::Time::time();
}

void EnemySpawner::Update() {
  if (!Enabled) return;
  // Anything with the tag counts, whoever made it. The timer is not touched while the count is
  // full, so with timeSpawn 3 and the last spawn at 10, a loss at 60 is replaced at once.
  if (static_cast<int>(eng::FindGameObjectsWithTag(Tag).size()) >= enemyCount) return;
  float now = eng::Time::time();
  if (now <= timetemp + timeSpawn) return;
  timetemp = now;
  eng::GameObject* tmpl = indexSpawn >= 0 && indexSpawn < static_cast<int>(Objectman.size())
                              ? Objectman[indexSpawn].get()
                              : nullptr;
  if (tmpl) {
    // Spreads the copies over a square at the spawner's own height; the whole-number draw leaves
    // out its upper bound, so radius 10 gives offsets from -10 to 9.
    eng::Vector3 at = transform().position() + eng::Vector3{static_cast<float>(eng::Random::Range(-radius, radius)), 0,
                                                            static_cast<float>(eng::Random::Range(-radius, radius))};
    eng::GameObject* go = eng::Instantiate(*tmpl, at, eng::Identity());
    // Makes the copy count towards enemyCount, whatever tag its template has.
    go->SetTag(Tag);
    go->SetActive(true);  // a template kept hidden in the scene comes out as a live copy
  }
  indexSpawn = eng::Random::Range(0, static_cast<int>(Objectman.size()));
}
