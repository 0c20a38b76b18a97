#pragma once
// Math types shared by the whole game. Left-handed, y up, z forward; angles in
// degrees at the API, radians inside glm.
#define GLM_FORCE_LEFT_HANDED
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A rectangle in pixels or canvas units: x, y is the top-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

namespace vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace vec3

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
inline int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// From a to b as t runs from 0 to 1; t outside [0, 1] is held at the ends.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The same line, extended past both ends.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// A triangle wave: t rising from 0 gives 0 up to length and back down to 0,
// every 2 * length. Negative t mirrors; a length of 0 or less gives 0.
float PingPong(float t, float length);
// std::fmod(x, y) to the last bit, without the library's slow loop.
float Mod(float x, float y);
}  // namespace Mathf

// From a to b as t runs from 0 to 1, held at the ends.
Vector3 Lerp(Vector3 a, Vector3 b, float t);
float Angle(Vector3 from, Vector3 to);  // degrees between two directions, 0 to 180; 0 if either is zero
// Angle(from, to) with the sign of axis . (from x to): which side of the turn `axis` lies on.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
// Unit length, or zero for a (near) zero vector instead of NaNs.
Vector3 SafeNormalize(Vector3 v);

// Rotations. Euler angles are degrees applied z, then x, then y (roll, pitch,
// yaw) about the parent's axes; read back each in [0, 360).
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
Vector3 EulerAngles(Quaternion q);
// A turn of `degrees` about `axis` (any length; a zero axis gives no turn).
Quaternion AngleAxis(float degrees, Vector3 axis);
// Forward along `forward`, up as close to `up` as the forward allows.
Quaternion LookRotation(Vector3 forward, Vector3 up = vec3::up);
float Angle(Quaternion a, Quaternion b);  // degrees of the turn from a to b, 0 to 180
// A straight blend of the two (the shorter way round), normalised; t held in [0, 1].
Quaternion Blend(Quaternion a, Quaternion b, float t);
// From `from` towards `to` by at most `maxDegrees`; `to` itself when that is nearer.
Quaternion TurnTowards(Quaternion from, Quaternion to, float maxDegrees);
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

std::string ToString(Vector3 v);

}  // namespace eng
