#include "engine/core/Math.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace eng {

float Mathf::PingPong(float t, float length) {
  if (!(length > 0.f)) return 0.f;
  // Fold |t| into one period, then the second half runs back down.
  const float period = 2.f * length;
  const float into = Mod(std::fabs(t), period);
  return into <= length ? into : period - into;
}

// For 0 <= x and 0 < y, x / y under 2^29, in doubles: the quotient's floor
// is right or one too high (a division rounds towards the nearer integer,
// never past one), q * y is exact (29 + 24 bits), and the remainder is a
// multiple of the finer of the two floats' last places below y, so 24 bits:
// the subtraction, the one correction and the return to float are exact.
// Everything else (signs, infinities, NaN, huge quotients) goes to std::fmod.
float Mathf::Mod(float x, float y) {
  const double dx = x, dy = y;
  if (!(dx >= 0.0) || !(dy > 0.0) || !(dx < dy * 536870912.0)) return std::fmod(x, y);
  if (dx < dy) return x;
  double r = dx - std::floor(dx / dy) * dy;
  if (r < 0.0) r += dy;
  return static_cast<float>(r);
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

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

Vector3 SafeNormalize(Vector3 v) {
  float l = glm::length(v);
  return l > 1e-12f ? v / l : Vector3{0, 0, 0};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = SafeNormalize(axis);
  if (n == Vector3{0, 0, 0}) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

namespace {
// glm::angleAxis about a world axis, whose components are 0 or 1: for an
// angle of +0 its sine and cosine are +0 and 1, so it is the identity with
// every zero positive, and those two are not worked out (most Euler angles
// a clip or a scene gives have two of three at 0). -0 takes glm's way.
Quaternion AboutAxis(float radians, Vector3 axis) {
  if (std::bit_cast<std::uint32_t>(radians) == 0u) return Quaternion(1.f, 0.f, 0.f, 0.f);
  return glm::angleAxis(radians, axis);
}
}  // namespace

Quaternion Euler(Vector3 d) {
  // z first, then x, then y, each about the parent's axes (unit already, so
  // AngleAxis's normalising is left out; the result is the same).
  return AboutAxis(d.y * Mathf::Deg2Rad, vec3::up) * AboutAxis(d.x * Mathf::Deg2Rad, vec3::right) *
         AboutAxis(d.z * Mathf::Deg2Rad, vec3::forward);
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

float Angle(Quaternion a, Quaternion b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = std::min(d, 1.f);
  return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Blend(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a * (1.f - t) + b * t);
}

Quaternion TurnTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees || angle == 0.f) return to;
  return glm::slerp(from, glm::dot(from, to) < 0 ? -to : to, maxDegrees / angle);
}

std::string ToString(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace eng
