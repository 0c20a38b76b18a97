#include "engine/core/Pool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace eng {

namespace {
constexpr auto Later = [](const auto& a, const auto& b) { return a.at > b.at; };
}  // namespace

GameObject* ObjectPool::Spawn(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  Bin& bin = bins_[&original];
  if (!bin.original) {
    // First use, or a freed template whose address came back: start afresh.
    bin.original = Ref<GameObject>(const_cast<GameObject*>(&original));
    bin.hidden.clear();
  }
  while (!bin.hidden.empty()) {
    GameObject* go = bin.hidden.back().get();
    bin.hidden.pop_back();
    if (!go) continue;
    auto it = members_.find(go);
    if (it == members_.end() || !it->second.self) continue;
    Member& m = it->second;
    m.hidden = false;
    ++m.life;
    Transform& t = go->transform();
    t.SetParent(parent, false);
    t.SetPosition(position);
    t.SetRotation(rotation);
    go->SetActive(true);
    return go;
  }
  // A new copy is made under a hidden holder, so that it is known as pooled
  // before its components wake: a component may hand itself back to the pool
  // (after a delay) from its first OnEnable.
  if (!holder_) {
    holder_ = Ref<GameObject>(world_.CreateObject("Pool"));
    holder_->SetActive(false);
  }
  // Drop members whose objects are gone before the table grows.
  if (members_.size() > 64 && members_.size() % 64 == 0)
    std::erase_if(members_, [](const auto& kv) { return !kv.second.self; });
  GameObject* go = world_.Instantiate(original, position, rotation, &holder_->transform());
  members_[go] = Member{Ref<GameObject>(go), &original, 1, false};
  go->transform().SetParent(parent, true);
  // A copy of a hidden template object is shown: pooled copies start alive.
  if (!go->activeSelf()) go->SetActive(true);
  return go;
}

bool ObjectPool::IsPooled(const GameObject* go) const {
  auto it = members_.find(go);
  return it != members_.end() && it->second.self.get() == go;
}

void ObjectPool::Despawn(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  auto it = members_.find(go);
  if (it == members_.end() || it->second.self.get() != go) {
    world_.Destroy(go);
    return;
  }
  Member& m = it->second;
  if (m.hidden) return;
  m.hidden = true;
  ++m.life;
  go->SetActive(false);
  if (go->transform().parent()) go->transform().SetParent(nullptr, true);
  auto b = bins_.find(m.original);
  if (b != bins_.end() && b->second.original) b->second.hidden.push_back(m.self);
}

void ObjectPool::Despawn(GameObject* go, float delay) {
  if (!go || go->IsDestroyed()) return;
  auto it = members_.find(go);
  if (it == members_.end() || it->second.self.get() != go) {
    world_.Destroy(go, delay);
    return;
  }
  const double now = Engine::exists() ? Engine::current().clock().time : now_;
  due_.push_back(Due{now + delay, it->second.self, it->second.life});
  std::push_heap(due_.begin(), due_.end(), Later);
}

void ObjectPool::ReturnDue(double scaledTime) {
  now_ = scaledTime;
  constexpr double kEpsilon = 1e-6;
  while (!due_.empty() && due_.front().at <= scaledTime + kEpsilon) {
    std::pop_heap(due_.begin(), due_.end(), Later);
    Due d = due_.back();
    due_.pop_back();
    GameObject* go = d.go.get();
    if (!go) continue;
    auto it = members_.find(go);
    if (it != members_.end() && it->second.life == d.life) Despawn(go);
  }
}

void ObjectPool::Clear() {
  holder_.reset();
  bins_.clear();
  members_.clear();
  due_.clear();
}

std::size_t ObjectPool::hiddenCount() const {
  std::size_t n = 0;
  for (auto& kv : members_)
    if (kv.second.self && kv.second.hidden) ++n;
  return n;
}

ObjectPool& Pool() { return Engine::current().world().pool(); }

}  // namespace eng
