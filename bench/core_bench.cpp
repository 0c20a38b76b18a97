// The engine's frame against a bare loop over the same component callbacks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace {

// Three small components, 1000 objects carrying one of each, are driven in two ways: by whole
// engine frames, and by direct virtual calls through pointers sorted by phase. Both benchmarks
// count items alike, so their rates compare directly. The gap between them is what the engine adds
// around the callbacks.
struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};
struct Counter : eng::Component {
  int n = 0;
  void Update() override { ++n; }
  void LateUpdate() override { n += 2; }
};
struct Mover : eng::Component {
  float x = 0;
  void FixedUpdate() override { x += 0.01f; }
  void Update() override { x *= 0.999f; }
};
DH_COMPONENT(Spinner) {}
DH_COMPONENT(Counter) {}
DH_COMPONENT(Mover) {}

constexpr int kObjects = 1000;

void BM_EngineFrame_1000x3(benchmark::State& state) {
  eng::Engine engine(eng::EngineOptions{{}, 0.02f, 0.25f, 1, true});
  for (int i = 0; i < kObjects; ++i) {
    eng::GameObject* go = engine.world().CreateObject("O");
    go->AddComponent<Spinner>();
    go->AddComponent<Counter>();
    go->AddComponent<Mover>();
  }
  engine.Frame(0.02f);  // starts everything
  for (auto _ : state) engine.Frame(0.02f);
  // Items are components, not callbacks: 1000 * 3 = 3000 a frame, though 1000 FixedUpdate, 3000
  // Update and 1000 LateUpdate calls make 5000.
  state.SetItemsProcessed(state.iterations() * kObjects * 3);
}
BENCHMARK(BM_EngineFrame_1000x3);

// The same callbacks on the very same components (one fixed step, update,
// late update), called directly with no engine around them.
void BM_BareLoop_1000x3(benchmark::State& state) {
  eng::Engine engine(eng::EngineOptions{{}, 0.02f, 0.25f, 1, true});
  // Borrowed pointers, one list per overridden callback, so empty base versions are never called;
  // the engine must outlive them.
  std::vector<eng::Component*> fixed, update, late;
  for (int i = 0; i < kObjects; ++i) {
    eng::GameObject* go = engine.world().CreateObject("O");
    update.push_back(go->AddComponent<Spinner>());
    auto* c = go->AddComponent<Counter>();
    update.push_back(c);
    late.push_back(c);
    auto* m = go->AddComponent<Mover>();
    fixed.push_back(m);
    update.push_back(m);
  }
  // No engine frame runs here, and finishing each list before the next keeps the phase order.
  for (auto _ : state) {
    for (auto* c : fixed) c->FixedUpdate();
    for (auto* c : update) c->Update();
    for (auto* c : late) c->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects * 3);
}
BENCHMARK(BM_BareLoop_1000x3);

}  // namespace
