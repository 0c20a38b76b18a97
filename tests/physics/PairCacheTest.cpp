// The pair cache finds a proxy's pairs through its partners instead of a pass
// over all pairs: it must leave the pairs, and free their algorithms, in the
// same order as Bullet's own cache, or the solver would meet contacts in
// another order and a replay would drift.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/physics/PairCache.h"

using eng::detail::PairCache;

namespace {

std::vector<int>* g_freed = nullptr;  // the ids of the algorithms freed, in order

// An algorithm that only says when it is freed.
struct Marker : btCollisionAlgorithm {
  int id;
  explicit Marker(int i) : id(i) {}
  ~Marker() override { g_freed->push_back(id); }
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}
};

using PairList = std::vector<std::pair<int, int>>;

PairList Pairs(btOverlappingPairCache& c) {
  PairList out;
  for (int i = 0; i < c.getNumOverlappingPairs(); ++i) {
    const btBroadphasePair& p = c.getOverlappingPairArrayPtr()[i];
    out.emplace_back(p.m_pProxy0->getUid(), p.m_pProxy1->getUid());
  }
  return out;
}

// Gives each pair without an algorithm a marker, numbered as the pairs are.
void Mark(btOverlappingPairCache& c, int& next) {
  for (int i = 0; i < c.getNumOverlappingPairs(); ++i) {
    btBroadphasePair& p = c.getOverlappingPairArrayPtr()[i];
    if (p.m_algorithm) continue;
    void* mem = btAlignedAlloc(sizeof(Marker), 16);
    p.m_algorithm = new (mem) Marker(next++);
  }
}

}  // namespace

// Random scenes of pairs, with drops of single pairs, cleans and drops of
// every pair of a proxy (a hub with many partners among them): after each
// step both caches hold the same pairs in the same order and have freed the
// same algorithms in the same order.
TEST(PairCache, DropsAProxysPairsInBulletsOwnOrder) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    constexpr int kProxies = 24;
    std::vector<btBroadphaseProxy> proxies;
    proxies.reserve(kProxies);
    for (int i = 0; i < kProxies; ++i) {
      proxies.emplace_back(btVector3(0, 0, 0), btVector3(1, 1, 1), nullptr, -1, -1);
      proxies.back().m_uniqueId = i + 1;
    }
    btHashedOverlappingPairCache bullet;
    PairCache ours;
    std::vector<int> freedBullet, freedOurs;
    int nextBullet = 0, nextOurs = 0;
    auto pick = [&] { return &proxies[std::uniform_int_distribution<int>(0, kProxies - 1)(rng)]; };
    for (int step = 0; step < 400; ++step) {
      const int op = std::uniform_int_distribution<int>(0, 9)(rng);
      btBroadphaseProxy* a = op < 6 && rng() % 3 == 0 ? &proxies[0] : pick();  // proxy 1 is a hub
      btBroadphaseProxy* b = pick();
      if (op < 6) {
        if (a == b) continue;
        bullet.addOverlappingPair(a, b);
        ours.addOverlappingPair(a, b);
        Mark(bullet, nextBullet);
        Mark(ours, nextOurs);
      } else if (op == 6) {
        g_freed = &freedBullet;
        bullet.removeOverlappingPair(a, b, &dispatcher);
        g_freed = &freedOurs;
        ours.removeOverlappingPair(a, b, &dispatcher);
      } else if (op == 7) {
        g_freed = &freedBullet;
        bullet.cleanProxyFromPairs(a, &dispatcher);
        g_freed = &freedOurs;
        ours.cleanProxyFromPairs(a, &dispatcher);
      } else {
        g_freed = &freedBullet;
        bullet.removeOverlappingPairsContainingProxy(a, &dispatcher);
        g_freed = &freedOurs;
        ours.removeOverlappingPairsContainingProxy(a, &dispatcher);
        EXPECT_TRUE(ours.partners(a).empty());
      }
      ASSERT_EQ(Pairs(ours), Pairs(bullet)) << "after step " << step << " (op " << op << ")";
      ASSERT_EQ(freedOurs, freedBullet) << "after step " << step << " (op " << op << ")";
    }
    EXPECT_GT(freedBullet.size(), 50u);  // the scenes did drop and clean pairs with algorithms
    // Every pair still held is known from both sides.
    for (auto [u0, u1] : Pairs(ours)) {
      const auto& p0 = ours.partners(&proxies[std::size_t(u0 - 1)]);
      EXPECT_NE(std::find(p0.begin(), p0.end(), &proxies[std::size_t(u1 - 1)]), p0.end());
    }
    g_freed = &freedBullet;
    for (auto& p : proxies) bullet.removeOverlappingPairsContainingProxy(&p, &dispatcher);
    g_freed = &freedOurs;
    for (auto& p : proxies) ours.removeOverlappingPairsContainingProxy(&p, &dispatcher);
    EXPECT_EQ(freedOurs, freedBullet);
    g_freed = nullptr;
  }
}
