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
int PhysicsModule::Impl::ExactRay(const ColliderSlot& cs, Vector3 origin, Vector3 dir, float maxT, bool& hit, float& t,
             Vector3& normal) const {
  for (auto& p : cs.parts)
    if (p.kind == Part::Other) return 0;
  hit = false;
  btTransform pose = PoseOf(cs.c->transform());
  for (auto& p : cs.parts) {
    btTransform w = pose * p.local;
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

}  // namespace eng
