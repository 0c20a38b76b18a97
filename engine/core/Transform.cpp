#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Structure.h"
#include "engine/core/World.h"

namespace eng {

namespace {
// Stamps moves: every move takes the next number, so a transform's version
// (the newest stamp up to its root) only ever grows.
std::uint64_t g_moveClock = 0;
// The transforms still to notify, kept between moves so that a walk allocates nothing.
std::vector<Transform*> g_toNotify;
}  // namespace

Transform::Transform() : moved_(++g_moveClock) {}

Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_),
      moved_(++g_moveClock) {}

Transform::~Transform() {
  if (!watch_) return;
  if (watch_->slot >= 0) (*watch_->moved)[static_cast<std::size_t>(watch_->slot)] = nullptr;
  watch_->slot = -1;
  watch_->transform = nullptr;
}

void Transform::CountNotified(std::int64_t n) const {
  for (const Transform* t = this; t; t = t->parent_) t->notified_ += n;
}

// Counted once and for good: a watch taken off again leaves the count, which
// costs a walk down a branch that has nothing to tell, never a missed notice.
void Transform::NeedsNotice() const {
  if (counted_) return;
  counted_ = true;
  CountNotified(1);
}

void Transform::SetLaidOut() const {
  laidOut_ = true;
  NeedsNotice();
}

void Transform::SetMoveWatch(MoveWatch* w) {
  watch_ = w;
  if (w) NeedsNotice();
}

// The world matrices below wait to be read (see FreshWorld); what is told of
// a move is told now: the watches of the subtree join their lists depth
// first, parents before children and children in order, and laid out
// rectangles bump the layout stamp. Only branches holding any are walked (a
// drone's move walks a few of its fifty transforms). Nothing here moves a
// transform, so the list is never in use twice.
void Transform::MarkDirty() {
  moved_ = ++g_moveClock;
  if (notified_ == 0) return;
  std::vector<Transform*>& stack = g_toNotify;
  stack.push_back(this);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->laidOut_) ++LayoutFields::stamp;
    if (MoveWatch* w = t->watch_; w && w->slot < 0) {
      w->slot = static_cast<std::int32_t>(w->moved->size());
      w->moved->push_back(w);
    }
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it)
      if ((*it)->notified_ != 0) stack.push_back(*it);
  }
}

bool Transform::SetKnownRootPose(Vector3 p, const Quaternion& q, const MoveWatch* w) {
  if (parent_ || watch_ != w || laidOut_ || notified_ != (counted_ ? 1 : 0)) return false;
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  moved_ = ++g_moveClock;
  return true;
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); MarkDirty(); }
Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(Vector3 d) { SetLocalRotation(Euler(d)); }
void Transform::SetLocalScale(Vector3 s) { localScale_ = s; MarkDirty(); }

void Transform::SetLocalPose(const Vector3* position, const Quaternion* rotation, const Vector3* scale) {
  if (!position && !rotation && !scale) return;
  if (position) localPosition_ = *position;
  if (rotation) localRotation_ = glm::normalize(*rotation);
  if (scale) localScale_ = *scale;
  MarkDirty();
}

namespace {
// Translation * rotation * scale, built as such rather than as two 4x4
// products: the same values (those products only add terms with a zero
// factor; the sum with +0 of the translation, as theirs, maps -0 to +0).
Matrix4x4 LocalMatrix(Vector3 p, Quaternion q, Vector3 s) {
  Matrix4x4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(p + 0.f, 1.f);
  return m;
}

// a * b for two such matrices, whose bottom rows are (0, 0, 0, 1): the terms
// of the 4x4 product in its order, those with a zero factor left out.
Matrix4x4 AffineProduct(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int j = 0; j < 3; ++j) r[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
  r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return r;
}
}  // namespace

// Parents first: each level builds afresh only when its stamp is older
// than the newest move on its way up.
std::uint64_t Transform::FreshWorld() const {
  if (!parent_) {
    if (worldAt_ != moved_) {
      world_ = LocalMatrix(localPosition_, localRotation_, localScale_);
      worldAt_ = moved_;
    }
    return moved_;
  }
  const std::uint64_t above = parent_->FreshWorld();
  const std::uint64_t v = above > moved_ ? above : moved_;
  if (worldAt_ != v) {
    world_ = AffineProduct(parent_->world_, LocalMatrix(localPosition_, localRotation_, localScale_));
    worldAt_ = v;
  }
  return v;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  FreshWorld();
  return world_;
}

// Kept like the world matrix: the children of one parent (a drone's
// propellers) placed in the same frame share one inverse.
Matrix4x4 Transform::worldToLocalMatrix() const {
  const std::uint64_t v = FreshWorld();
  if (inverseAt_ != v) {
    inverse_ = glm::inverse(world_);
    inverseAt_ = v;
  }
  return inverse_;
}

// A root's position is its local one: the world matrix, which a moved
// transform builds afresh, is not needed for it (its last column would be
// the same numbers). Below a parent it is that last column, which needs the
// parent's matrix and the local position alone: worked out as AffineProduct
// works it out, to the same bits, it spares building this transform's own
// matrix after a turn or a new scale.
Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  const Matrix4x4& a = parent_->localToWorldMatrix();
  const Vector3 p = localPosition_ + 0.f;
  return Vector3(a[0] * p.x + a[1] * p.y + a[2] * p.z + a[3]);
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Kept until this transform or an ancestor moves, like the world matrix; a
// root's is its local rotation.
std::uint64_t Transform::FreshRotation() const {
  if (!parent_) return moved_;
  const std::uint64_t above = parent_->FreshRotation();
  const std::uint64_t v = above > moved_ ? above : moved_;
  if (rotationAt_ != v) {
    worldRotation_ = (parent_->parent_ ? parent_->worldRotation_ : parent_->localRotation_) * localRotation_;
    rotationAt_ = v;
  }
  return v;
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  FreshRotation();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(Vector3 d) { SetRotation(Euler(d)); }

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(Vector3 d, Space space) {
  if (space == Space::World) SetPosition(position() + d);
  else SetPosition(position() + TransformDirection(d));
}

void Transform::Translate(Vector3 d, const Transform& relativeTo) {
  SetPosition(position() + relativeTo.TransformDirection(d));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion e = Euler(eulerDegrees);
  if (space == Space::Self) SetLocalRotation(localRotation_ * e);
  else SetRotation(e * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  Quaternion q = AngleAxis(degrees, axis);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  Vector3 p = position();
  // Turned about its own position (a propeller), it stays where it is.
  if (p != point) SetPosition(point + q * (p - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  if (glm::length(d) < 1e-7f) return;
  SetRotation(LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.f)); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return Vector3(worldToLocalMatrix() * Vector4(v, 0.f)); }

void Transform::DetachFromParent() {
  if (!parent_) return;
  structure::Changed();
  if (notified_ != 0) parent_->CountNotified(-notified_);
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  // Its pose is now its own: a stamp newer than any its old parents had.
  moved_ = ++g_moveClock;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // No cycles: a transform cannot go below itself.
  for (Transform* t = p; t; t = t->parent_)
    if (t == this) return;
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  DetachFromParent();
  parent_ = p;
  structure::Changed();
  if (p) {
    p->children_.push_back(this);
    if (notified_ != 0) p->CountNotified(notified_);
  }
  if (worldPositionStays) {
    localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
    localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * wr) : wr;
    Vector3 ps = p ? p->lossyScale() : Vector3{1, 1, 1};
    for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.f ? ws[i] / ps[i] : ws[i];
  }
  MarkDirty();
  GameObject& go = gameObject();
  bool parentActive = p ? p->gameObject().activeInHierarchy() : true;
  if (go.world()) go.world()->OnActiveChanged(go, parentActive && go.activeSelf());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (!c->gameObject().IsDestroyed() && c->gameObject().name() == part) { next = c; break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  structure::Changed();
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  i = std::clamp(i, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + i, this);
}

}  // namespace eng
