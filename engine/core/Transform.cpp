#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Structure.h"
#include "engine/core/World.h"

namespace eng {

Transform::~Transform() {
  if (!watch_) return;
  if (watch_->slot >= 0) (*watch_->moved)[static_cast<std::size_t>(watch_->slot)] = nullptr;
  watch_->slot = -1;
  watch_->transform = nullptr;
}

namespace {
// The transforms still to mark, kept between moves so that a walk allocates nothing.
std::vector<Transform*> g_toMark;
}  // namespace

// The subtree depth first, parents before children and children in order
// (the order their watches join the lists), on a list of its own rather than
// by recursion: a drone's move walks some fifty transforms, several times a
// frame. Nothing here moves a transform, so the list is never in use twice.
void Transform::MarkDirty() {
  std::vector<Transform*>& stack = g_toMark;
  stack.push_back(this);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->worldDirty_ = t->rotationDirty_ = t->inverseDirty_ = true;
    ++t->version_;
    if (t->laidOut_) ++LayoutFields::stamp;
    if (MoveWatch* w = t->watch_; w && w->slot < 0) {
      w->slot = static_cast<std::int32_t>(w->moved->size());
      w->moved->push_back(w);
    }
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) {
      __builtin_prefetch(&(*it)->worldDirty_, 1);
      stack.push_back(*it);
    }
  }
}

void Transform::SetLocalPosition(Vector3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(Quaternion q) { localRotation_ = glm::normalize(q); MarkDirty(); }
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

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    const Matrix4x4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? AffineProduct(parent_->localToWorldMatrix(), local) : local;
    worldDirty_ = false;
  }
  return world_;
}

// Kept like the world matrix: the children of one parent (a drone's
// propellers) placed in the same frame share one inverse.
Matrix4x4 Transform::worldToLocalMatrix() const {
  if (inverseDirty_) {
    inverse_ = glm::inverse(localToWorldMatrix());
    inverseDirty_ = false;
  }
  return inverse_;
}

// A root's position is its local one: the world matrix, which a moved
// transform builds afresh, is not needed for it (its last column would be
// the same numbers).
Vector3 Transform::position() const { return parent_ ? Vector3(localToWorldMatrix()[3]) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Kept until this transform or an ancestor moves, like the world matrix.
Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (rotationDirty_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
  }
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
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
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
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
  if (p) p->children_.push_back(this);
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
