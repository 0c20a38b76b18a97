#include "engine/core/Math.h"

#include <cstdio>

namespace eng {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.f;
  }
  return output;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.f) return target;
  return current + d / len * maxDistance;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float dot = Mathf::Clamp(glm::dot(na, nb), -1.f, 1.f);
  float theta = std::acos(dot) * t;
  Vector3 rel = nb - na * dot;
  float rl = glm::length(rel);
  Vector3 dir = rl < 1e-6f ? na : na * std::cos(theta) + rel / rl * std::sin(theta);
  return dir * Mathf::LerpUnclamped(la, lb, t);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  float l = glm::length(v);
  return l > maxLength && l > 0.f ? v / l * maxLength : v;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < 1e-12f) return v;
  return v - normal * (glm::dot(v, normal) / n2);
}

float Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.f;
  float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
  Vector3 out;
  for (int i = 0; i < 3; ++i) out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  return out;
}

Vector3 SafeNormalize(Vector3 v) {
  float l = glm::length(v);
  return l > 1e-12f ? v / l : Vector3{0, 0, 0};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = SafeNormalize(axis);
  if (n == Vector3{0, 0, 0}) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(Vector3 d) {
  // z first, then x, then y, each about the parent's axes (unit already, so
  // AngleAxis's normalising is left out; the result is the same).
  return glm::angleAxis(d.y * Mathf::Deg2Rad, vec3::up) * glm::angleAxis(d.x * Mathf::Deg2Rad, vec3::right) *
         glm::angleAxis(d.z * Mathf::Deg2Rad, vec3::forward);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f - 1e-4f) r = 0.f;
  return r;
}

Vector3 EulerAngles(Quaternion q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = -at(1, 2);
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(Mathf::Clamp(sx, -1.f, 1.f));
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    x = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = SafeNormalize(forward);
  if (f == Vector3{0, 0, 0}) return Identity();
  Vector3 r = glm::cross(up, f);
  // Looking straight along up: any perpendicular right will do.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.z) < 0.9f ? vec3::forward : vec3::right, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = SafeNormalize(from), b = SafeNormalize(to);
  if (a == Vector3{0, 0, 0} || b == Vector3{0, 0, 0}) return Identity();
  return glm::rotation(a, b);
}

float Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.f);
  return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                   a.z + (b.z - a.z) * t));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

std::string ToString(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace eng
