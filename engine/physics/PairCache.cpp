#include "engine/physics/PairCache.h"

#include <algorithm>

namespace eng::detail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (getNumOverlappingPairs() > before) Link(a, b);
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (getNumOverlappingPairs() < before) Unlink(a, b);
  return info;
}

const std::vector<btBroadphaseProxy*>& PairCache::partners(const btBroadphaseProxy* proxy) const {
  static const std::vector<btBroadphaseProxy*> none;
  auto it = partners_.find(proxy);
  return it == partners_.end() ? none : it->second;
}

void PairCache::Link(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  partners_[a].push_back(b);
  partners_[b].push_back(a);
}

void PairCache::Unlink(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  auto drop = [&](btBroadphaseProxy* from, btBroadphaseProxy* p) {
    auto it = partners_.find(from);
    if (it == partners_.end()) return;
    auto& v = it->second;
    if (auto at = std::find(v.begin(), v.end(), p); at != v.end()) {
      *at = v.back();
      v.pop_back();
    }
    if (v.empty()) partners_.erase(it);
  };
  drop(a, b);
  drop(b, a);
}

const std::vector<int>& PairCache::Positions(btBroadphaseProxy* proxy) {
  positions_.clear();
  auto it = partners_.find(proxy);
  if (it == partners_.end()) return positions_;
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (btBroadphaseProxy* p : it->second)
    if (const btBroadphasePair* pair = findPair(proxy, p)) positions_.push_back(int(pair - first));
  std::sort(positions_.begin(), positions_.end());
  return positions_;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Cleaning moves no pair: lowest position first, as a pass over the array.
  btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (int i : Positions(proxy)) cleanOverlappingPair(first[i], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // A pass over the array drops a pair where it finds it and moves the last
  // pair into its place, then looks at that place again. The same drops in
  // the same order: the lowest position still to go, and again the same
  // position when the pair moved into it was one of the proxy's (the last).
  std::vector<int> at = Positions(proxy);
  std::size_t lo = 0, hi = at.size();
  while (lo < hi) {
    const int i = at[lo];
    const bool lastIsOurs = hi - 1 > lo && at[hi - 1] == getNumOverlappingPairs() - 1;
    btBroadphasePair& pair = getOverlappingPairArrayPtr()[i];
    removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    if (lastIsOurs) --hi;
    else ++lo;
  }
}

}  // namespace eng::detail
