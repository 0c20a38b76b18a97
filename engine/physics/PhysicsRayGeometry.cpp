// Exact ray tests against boxes, spheres and capsules in a part's own frame.
#include "engine/physics/PhysicsImpl.h"

namespace eng {

// Exact ray tests in a part's own frame (unit direction). None when the ray
// starts inside, misses, or enters beyond maxT.
bool PhysicsModule::Impl::RayBox(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, Vector3& n) {
  float tmin = -1e30f, tmax = 1e30f;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    float s = -1;
    if (t1 > t2) std::swap(t1, t2), s = 1;
    if (t1 > tmin) tmin = t1, axis = i, sign = s;
    tmax = std::min(tmax, t2);
  }
  if (axis < 0 || tmin > tmax || tmin < 0 || tmin > maxT) return false;
  t = tmin;
  n = Vector3(0);
  n[axis] = sign;
  return true;
}

bool PhysicsModule::Impl::RaySphere(Vector3 o, Vector3 d, float r, float maxT, float& t, Vector3& n) {
  float b = glm::dot(o, d), c = glm::dot(o, o) - r * r;
  if (c <= 0) return false;
  float disc = b * b - c;
  if (disc < 0) return false;
  float tt = -b - std::sqrt(disc);
  if (tt < 0 || tt > maxT) return false;
  t = tt;
  n = (o + d * tt) / r;
  return true;
}

bool PhysicsModule::Impl::RayCapsule(Vector3 o, Vector3 d, float r, float halfLen, int axis, float maxT, float& t, Vector3& n) {
  Vector3 q(0);
  q[axis] = std::clamp(o[axis], -halfLen, halfLen);
  if (glm::length(o - q) <= r) return false;
  bool got = false;
  Vector3 op = o, dp = d;
  op[axis] = dp[axis] = 0;
  float A = glm::dot(dp, dp), B = glm::dot(op, dp), C = glm::dot(op, op) - r * r;
  if (A > 1e-12f) {
    float disc = B * B - A * C;
    if (disc >= 0) {
      float tt = (-B - std::sqrt(disc)) / A;
      if (tt >= 0 && tt <= maxT && std::fabs(o[axis] + d[axis] * tt) <= halfLen)
        got = true, t = tt, n = (op + dp * tt) / r;
    }
  }
  for (float end : {-halfLen, halfLen}) {
    Vector3 c(0);
    c[axis] = end;
    float tt;
    Vector3 nn;
    if (RaySphere(o - c, d, r, got ? t : maxT, tt, nn) && (!got || tt < t)) got = true, t = tt, n = nn;
  }
  return got;
}

// 1: the collider is made of exact shapes and `hit` says whether the ray
// enters it (t, normal in world space); 0: it is not, ask Bullet.
const std::vector<btTransform>& PhysicsModule::Impl::PartPoses(const ColliderSlot& cs) {
  // A transform's version goes up with every move of it or of an ancestor; shapes built anew start over.
  const std::uint64_t now = cs.t->version();
  if (cs.partPosesVersion != now || cs.partPoses.size() != cs.parts.size()) {
    const btTransform pose = PoseOf(*cs.t);
    cs.partPoses.resize(cs.parts.size());
    for (std::size_t i = 0; i < cs.parts.size(); ++i) cs.partPoses[i] = pose * cs.parts[i].local;
    cs.partPosesVersion = now;
  }
  return cs.partPoses;
}

int PhysicsModule::Impl::ExactRay(const ColliderSlot& cs, Vector3 origin, Vector3 dir, float maxT, bool& hit, float& t,
             Vector3& normal) const {
  for (auto& p : cs.parts)
    if (p.kind == Part::Other) return 0;
  hit = false;
  const std::vector<btTransform>& poses = PartPoses(cs);
  for (std::size_t i = 0; i < cs.parts.size(); ++i) {
    const Part& p = cs.parts[i];
    const btTransform& w = poses[i];
    Vector3 o = G(w.invXform(B(origin)));
    Vector3 d = G(w.getBasis().transpose() * B(dir));
    float tt;
    Vector3 n;
    bool got = false;
    float limit = hit ? t : maxT;
    switch (p.kind) {
      case Part::Box: got = RayBox(o, d, p.half, limit, tt, n); break;
      case Part::Sphere: got = RaySphere(o, d, p.radius, limit, tt, n); break;
      case Part::Capsule: got = RayCapsule(o, d, p.radius, p.halfCylinder, p.axis, limit, tt, n); break;
      case Part::Other: break;
    }
    if (got && (!hit || tt < t)) hit = true, t = tt, normal = G(w.getBasis() * B(n));
  }
  return 1;
}


// --- spheres swept against boxes, spheres and capsules ----------------------
//
// A sphere of radius r swept along a ray first touches a shape where the ray
// enters the shape grown by r. A sphere that already overlaps the shape at
// the start touches it at once when it moves further in, and not at all when
// it moves out (as Bullet's own cast answers). The point is on the shape's
// surface, the normal points out of it.

namespace {

constexpr float kInward = 1e-6f;  // a start overlap counts when the sweep goes in at least this much

bool StartOverlap(Vector3 d, Vector3 n, Vector3 surface, float& t, Vector3& point, Vector3& normal) {
  if (glm::dot(d, n) >= -kInward) return false;
  t = 0, point = surface, normal = n;
  return true;
}

}  // namespace

bool PhysicsModule::Impl::SweepSphere(Vector3 o, Vector3 d, float r, float R, float maxT, float& t, Vector3& point,
                                      Vector3& normal) {
  const float reach = R + r, len = glm::length(o);
  if (len <= reach) {
    const Vector3 n = len > 1e-12f ? o / len : -d;
    return StartOverlap(d, n, n * R, t, point, normal);
  }
  if (!RaySphere(o, d, reach, maxT, t, normal)) return false;
  point = normal * R;
  return true;
}

bool PhysicsModule::Impl::SweepCapsule(Vector3 o, Vector3 d, float r, float R, float halfLen, int axis, float maxT,
                                       float& t, Vector3& point, Vector3& normal) {
  auto onAxis = [&](Vector3 p) {
    Vector3 q(0);
    q[axis] = std::clamp(p[axis], -halfLen, halfLen);
    return q;
  };
  const Vector3 q = onAxis(o);
  const float len = glm::length(o - q), reach = R + r;
  if (len <= reach) {
    const Vector3 n = len > 1e-12f ? (o - q) / len : -d;
    return StartOverlap(d, n, q + n * R, t, point, normal);
  }
  if (!RayCapsule(o, d, reach, halfLen, axis, maxT, t, normal)) return false;
  point = onAxis(o + d * t) + normal * R;
  return true;
}

bool PhysicsModule::Impl::SweepBox(Vector3 o, Vector3 d, float r, Vector3 h, float maxT, float& t, Vector3& point,
                                   Vector3& normal) {
  const Vector3 q = glm::clamp(o, -h, h);
  const Vector3 out = o - q;
  const float out2 = glm::dot(out, out);
  if (out2 <= r * r) {
    if (out2 > 1e-24f) return StartOverlap(d, out / std::sqrt(out2), q, t, point, normal);
    // The centre inside the box: out through the nearest face.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (h[i] - std::fabs(o[i]) < h[axis] - std::fabs(o[axis])) axis = i;
    Vector3 n(0), s = o;
    n[axis] = o[axis] < 0 ? -1.f : 1.f;
    s[axis] = n[axis] * h[axis];
    return StartOverlap(d, n, s, t, point, normal);
  }
  // Where the ray enters the box grown by r on every side (from the start on).
  float enter = 0, leave = maxT;
  for (int i = 0; i < 3; ++i) {
    const float e = h[i] + r;
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -e || o[i] > e) return false;
      continue;
    }
    float t1 = (-e - o[i]) / d[i], t2 = (e - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  const Vector3 p = o + d * enter;
  // Beside a face, the grown box is the shape grown; beside an edge or a
  // corner it is rounded: the capsules along the edges there decide.
  int outside = 0, count = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > h[i]) outside |= 1 << i, ++count;
  if (count <= 1) {
    int axis = 0;
    if (count == 1) {
      axis = std::countr_zero(unsigned(outside));
    } else {
      for (int i = 1; i < 3; ++i)
        if (std::fabs(p[i]) - h[i] > std::fabs(p[axis]) - h[axis]) axis = i;
    }
    normal = Vector3(0);
    normal[axis] = p[axis] < 0 ? -1.f : 1.f;
    t = enter;
    point = p - normal * r;
    return true;
  }
  bool got = false;
  for (int k = 0; k < 3; ++k) {
    // Edges along k, at the corner's side on the other two axes.
    if (count == 2 && (outside & (1 << k))) continue;
    Vector3 c(0);
    for (int i = 0; i < 3; ++i)
      if (i != k) c[i] = p[i] < 0 ? -h[i] : h[i];
    float tt;
    Vector3 n;
    if (RayCapsule(o - c, d, r, h[k], k, got ? t : maxT, tt, n) && (!got || tt < t)) got = true, t = tt, normal = n;
  }
  if (got) point = o + d * t - normal * r;
  return got;
}

// As ExactRay, for a sphere of radius r: 1 with `hit` and the touch (t,
// point, normal in world space) when the collider is made of exact shapes,
// 0 when it is not.
int PhysicsModule::Impl::ExactSweep(const ColliderSlot& cs, Vector3 origin, float r, Vector3 dir, float maxT,
                                    bool& hit, float& t, Vector3& point, Vector3& normal) const {
  if (!cs.exact) return 0;
  hit = false;
  const std::vector<btTransform>& poses = PartPoses(cs);
  for (std::size_t i = 0; i < cs.parts.size(); ++i) {
    const Part& p = cs.parts[i];
    const btTransform& w = poses[i];
    const Vector3 o = G(w.invXform(B(origin)));
    const Vector3 d = G(w.getBasis().transpose() * B(dir));
    float tt;
    Vector3 pt, n;
    bool got = false;
    const float limit = hit ? t : maxT;
    switch (p.kind) {
      case Part::Box: got = SweepBox(o, d, r, p.half, limit, tt, pt, n); break;
      case Part::Sphere: got = SweepSphere(o, d, r, p.radius, limit, tt, pt, n); break;
      case Part::Capsule: got = SweepCapsule(o, d, r, p.radius, p.halfCylinder, p.axis, limit, tt, pt, n); break;
      case Part::Other: break;
    }
    if (got && (!hit || tt < t)) hit = true, t = tt, point = G(w * B(pt)), normal = G(w.getBasis() * B(n));
  }
  return 1;
}

}  // namespace eng
