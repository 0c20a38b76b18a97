/*
 * Forwards each static physics call to the PhysicsModule of the current engine, so game code needs
 * no engine handle. The module is looked up afresh on each call and no pointer to it is kept here.
 * Without an engine or a module, queries report no hits, settings read as fixed defaults, and
 * setters and SyncTransforms do nothing. Output spans are reset in that case too, so callers never
 * read results left from an earlier query.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsModule.h"

namespace eng {

namespace {
PhysicsModule* ActiveModule() { return Engine::exists() ? Engine::current().Get<PhysicsModule>() : nullptr; }
// A lasting empty string, because name() and tag() return references and need something to refer
// to when the hit has no object.
const std::string kNone;
}  // namespace

const std::string& RaycastHit::name() const { return gameObject ? gameObject->name() : kNone; }
const std::string& RaycastHit::tag() const { return gameObject ? gameObject->tag() : kNone; }

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  return m && m->Raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  // The null hit pointer asks only whether something was hit; both Raycast overloads share the
  // module's one entry point.
  return m && m->Raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  return m ? m->RaycastAll(origin, direction, maxDistance, layerMask, q) : std::vector<RaycastHit>{};
}

void RaycastAllFrom(Vector3 origin, std::span<const Vector3> directions, float maxDistance,
                    std::span<std::vector<RaycastHit>> out, int layerMask, QueryTriggerInteraction q) {
  if (auto* m = ActiveModule()) return m->RaycastAllFrom(origin, directions, maxDistance, out, layerMask, q);
  // Clears every list in `out`, even those past the number of directions.
  for (auto& o : out) o.clear();
}

int RaycastEach(std::span<const RayQuery> rays, std::span<RaycastHit> hits, int layerMask, QueryTriggerInteraction q) {
  if (auto* m = ActiveModule()) return m->RaycastEach(rays, hits, layerMask, q);
  // A default hit has a null collider, which is how callers tell a miss per ray.
  for (auto& h : hits) h = RaycastHit{};
  return 0;
}

bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  // The direction goes in unnormalised, with the segment's length as the limit: from (0,0,0) to
  // (3,0,4) the ray runs along (3,0,4) for at most 5 units.
  return m && m->Raycast(start, end - start, &hit, glm::length(end - start), layerMask, q);
}

bool Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  return m && m->Raycast(start, end - start, nullptr, glm::length(end - start), layerMask, q);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  return m && m->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, q);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
  auto* m = ActiveModule();
  return m ? m->OverlapSphere(center, radius, layerMask, q) : std::vector<Collider*>{};
}

Vector3 gravity() {
  auto* m = ActiveModule();
  return m ? m->gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(Vector3 g) {
  // Without a module the value is dropped, not remembered for a later one.
  if (auto* m = ActiveModule()) m->SetGravity(g);
}

bool queriesHitTriggers() {
  auto* m = ActiveModule();
  return m ? m->queriesHitTriggers : true;
}

void SetQueriesHitTriggers(bool hit) {
  if (auto* m = ActiveModule()) m->queriesHitTriggers = hit;
}

void SyncTransforms() {
  if (auto* m = ActiveModule()) m->SyncTransforms();
}

}  // namespace Physics
}  // namespace eng
