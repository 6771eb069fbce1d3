#pragma once
// Vector types and the few conversions the engine needs. The world uses the
// convention of the content: +Z forward, +Y up, +X right; Euler angles are in
// degrees and applied Z, then X, then Y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 vec() const { return {r, g, b, a}; }
    static Color lerp(const Color& a, const Color& b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool parseHex(const std::string& text, Color& out);
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

namespace math {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline Vec3 forward() { return {0, 0, 1}; }
inline Vec3 up() { return {0, 1, 0}; }
inline Vec3 right() { return {1, 0, 0}; }

Quat euler(const Vec3& degrees);
Quat euler(float x, float y, float z);
Vec3 eulerAngles(const Quat& q);  // each in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
Quat fromToRotation(const Vec3& from, const Vec3& to);
float angle(const Quat& a, const Quat& b);           // degrees
float angle(const Vec3& a, const Vec3& b);           // degrees
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);
float lerp(float a, float b, float t);               // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float clamp01(float v);
float repeat(float t, float length);
float deltaAngle(float current, float target);       // degrees, in (-180, 180]
float lerpAngle(float a, float b, float t);
float smoothStep(float from, float to, float t);
float sign(float v);                                 // 1 for v >= 0, like the content expects
bool approximately(float a, float b);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 safeNormalize(const Vec3& v);
}  // namespace math

}  // namespace eng
