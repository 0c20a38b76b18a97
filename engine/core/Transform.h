#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// Left-handed, y up, z forward.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Space { Self, World };

class Transform;

// Engine-internal: a module that keeps what it learned about a transform hangs
// a MoveWatch on it. A move of the transform or of an ancestor (re-parenting
// included) puts the watch on the module's list once; a freed transform takes
// itself off the list and clears `transform`, so the module never meets it.
struct MoveWatch {
  Transform* transform = nullptr;
  std::vector<MoveWatch*>* moved = nullptr;  // the module's list of moved watches
  std::int32_t slot = -1;                    // index in that list while on it
};

class Transform final : public Component {
 public:
  Transform();
  Transform(const Transform& o);
  ~Transform() override;

  // Local.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  // Any of the three at once, as the setters above would leave them (a null
  // one is kept), with one change signal for all.
  void SetLocalPose(const Vector3* position, const Quaternion* rotation, const Vector3* scale);

  // World.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * vec3::forward; }
  Vector3 right() const { return rotation() * vec3::right; }
  Vector3 up() const { return rotation() * vec3::up; }
  void SetForward(Vector3 f) { SetRotation(LookRotation(f)); }

  void Translate(Vector3 d, Space space = Space::Self);
  void Translate(Vector3 d, const Transform& relativeTo);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPoint, Vector3 worldUp = vec3::up);
  void LookAt(const Transform& target, Vector3 worldUp = vec3::up) { LookAt(target.position(), worldUp); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const;  // rotation only
  Vector3 InverseTransformDirection(Vector3 d) const;
  Vector3 TransformVector(Vector3 v) const;  // rotation and scale
  Vector3 InverseTransformVector(Vector3 v) const;
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Hierarchy. SetParent keeps the world pose unless told otherwise.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  Transform* Find(std::string_view relativePath) const;  // "a/b/c" below this one
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);

  // Changes whenever this transform or an ancestor moves (never back to an
  // earlier value); lets physics and rendering notice script-driven moves
  // cheaply. The newest move stamp on the way up to the root.
  std::uint64_t version() const {
    std::uint64_t v = moved_;
    for (const Transform* t = parent_; t; t = t->parent_) v = t->moved_ > v ? t->moved_ : v;
    return v;
  }

  // Engine-internal: the interface lays this one out, so its moves bump
  // LayoutFields::stamp (engine/core/Structure.h).
  void SetLaidOut() const;

  // Engine-internal: the one watch on this transform (see MoveWatch), or null.
  MoveWatch* moveWatch() const { return watch_; }
  void SetMoveWatch(MoveWatch* w);

  // Engine-internal: a root's local pose set by the module whose watch `w`
  // (or none) is on it and which knows of the move already (a simulated
  // body's pose written back): the values and the stamp SetLocalPose would
  // leave, no one told. False, and nothing set, where anyone else would hear
  // of the move (a parent, another watch, a rectangle laid out here, anything
  // below that needs notice); the caller then moves it as usual.
  bool SetKnownRootPose(Vector3 position, const Quaternion& rotation, const MoveWatch* w);

 private:
  friend class World;
  friend class GameObject;
  void MarkDirty();
  void DetachFromParent();
  // Dirty Flag, kept as stamps: each cache holds the version it was built
  // at, so a move stamps the moved transform alone and whatever lies below
  // builds afresh when it is next read. Each returns the version.
  std::uint64_t FreshWorld() const;
  std::uint64_t FreshRotation() const;
  // Those below that someone must hear of a move from (a watch, or a laid
  // out rectangle): a move walks only the branches that hold any.
  void CountNotified(std::int64_t n) const;
  void NeedsNotice() const;

  // What a move of a root object reads and writes comes first, together:
  // the local pose, the move stamp, the watch, ahead of the matrices.
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t moved_;  // the move clock at this transform's last own move
  MoveWatch* watch_ = nullptr;  // not copied: a copy is watched afresh
  mutable std::int64_t notified_ = 0;  // below and here; not copied
  mutable bool counted_ = false;        // this one is in notified_ (once watched or laid out)
  mutable bool laidOut_ = false;        // not copied: a copy is laid out afresh
  mutable std::uint64_t worldAt_ = 0, rotationAt_ = 0, inverseAt_ = 0;
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Matrix4x4 world_{1.f};
  mutable Matrix4x4 inverse_{1.f};
};

}  // namespace eng
