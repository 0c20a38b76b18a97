#pragma once
// Physics as game code sees it: queries, gravity, and the component types.
//
// Queries see the scene as it is at the call (script moves included). By
// default they hit triggers too (queriesHitTriggers, true); pass
// QueryTriggerInteraction::Ignore or ::Collide to decide per call. A ray that
// starts inside a collider does not hit that collider.
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
using QueryTriggers = QueryTriggerInteraction;

// One hit of a query. The pointers are valid until the end of the frame.
struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  // The body's transform when the collider belongs to a body, else the
  // collider's own (collider->gameObject() is always the collider's object).
  Transform* transform = nullptr;
  GameObject* gameObject = nullptr;  // transform's object
  const std::string& name() const;
  const std::string& tag() const;
};

// One ray of RaycastEach: from `origin` along `direction` (any length but
// zero) for up to `maxDistance`.
struct RayQuery {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
  float maxDistance = std::numeric_limits<float>::infinity();
};

namespace Physics {
inline constexpr int AllLayers = ~0;
inline constexpr int DefaultRaycastLayers = AllLayers;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Nearest hit along the ray, within maxDistance. The direction need not be unit length.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = AllLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Every hit along the ray, nearest first, one per collider.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// RaycastAll along each of several directions from one origin, in one pass
// over the world: out[i] is cleared and gets what RaycastAll(origin,
// directions[i], ...) returns (hits at the same distance may come in either
// order). Directions past the end of `out` are not cast.
void RaycastAllFrom(Vector3 origin, std::span<const Vector3> directions, float maxDistance,
                    std::span<std::vector<RaycastHit>> out, int layerMask = AllLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Raycast of each ray, in one pass over the world (rays that lie close
// together, such as a body's probes, share its search): hits[i] gets the
// nearest hit of rays[i], as Raycast would find it, or a hit with no collider
// where that ray meets nothing. Rays past the end of `hits` are not cast.
// Returns how many rays hit.
int RaycastEach(std::span<const RayQuery> rays, std::span<RaycastHit> hits, int layerMask = AllLayers,
                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Whether anything lies between two points; the hit is the one nearest start.
bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = AllLayers,
              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Linecast(Vector3 start, Vector3 end, int layerMask = AllLayers,
              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// A sphere swept along the ray; the nearest collider it would touch.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                int layerMask = AllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Colliders overlapping a sphere.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

Vector3 gravity();  // (0, -9.81, 0) unless changed
void SetGravity(Vector3 g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool hit);
void SyncTransforms();
}  // namespace Physics

}  // namespace eng
