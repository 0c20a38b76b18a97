#pragma once
// Bullet's hashed pair cache, which also knows each proxy's partners. Taking
// an object out of the world asks the cache to clean and then drop every pair
// of its proxy, and Bullet's own cache finds them by a pass over all pairs:
// with a round of ammunition leaving the world every few frames for each of a
// thousand aircraft, those passes grew with the square of the fleet. Here
// the proxy's pairs are found through their partners, and cleaned and dropped
// in the order the pass would meet them, so that the pairs (and the
// manifolds freed with them) come out in the same order as Bullet's.
#include <btBulletCollisionCommon.h>

#include <unordered_map>
#include <vector>

namespace eng::detail {

class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  // The proxies paired with `proxy` (empty when none).
  const std::vector<btBroadphaseProxy*>& partners(const btBroadphaseProxy* proxy) const;

 private:
  void Link(btBroadphaseProxy* a, btBroadphaseProxy* b);
  void Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b);
  // Where the proxy's pairs are in the pair array, lowest first.
  const std::vector<int>& Positions(btBroadphaseProxy* proxy);
  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
  std::vector<int> positions_;
};

}  // namespace eng::detail
