// Small value types shared by the engine and the game: vectors, integer cells, colours, rectangles.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>

namespace isle::engine {

// Equality compares the floats exactly, so values that went through different arithmetic rarely
// match; compare a Distance with a tolerance instead. Division has no check for a zero k.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // A Vec2 can be passed wherever a Vec3 is expected and lands on z 0; the way back is explicit
    // through xy(), which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines we imitate
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vec3 operator/(float k) const { return {x / k, y / k, z / k}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// A grid cell or any pair of 32-bit integers.
struct Vec2Int {
    int32_t x = 0, y = 0;
    constexpr Vec2Int() = default;
    constexpr Vec2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr Vec2Int operator+(Vec2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2Int operator-(Vec2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vec2Int&) const = default;
    // Orders by x first and then y, so (1, 9) sorts before (2, 0).
    constexpr auto operator<=>(const Vec2Int&) const = default;
};

struct Vec3Int {
    int32_t x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vec3Int&) const = default;
    constexpr auto operator<=>(const Vec3Int&) const = default;
};

struct Color {
    // A default Color is opaque white, the same as White(); Clear() has all four channels at zero.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so two rectangles that share an edge both hold a point on
    // it. A negative width or height holds no point.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// Turns a vector about the z axis (degrees, counter-clockwise).
inline Vec3 RotateZ(Vec3 v, float degrees) {
    // The early return hands back the exact input, which keeps unrotated values free of rounding.
    if (degrees == 0) return v;
    constexpr float DEG2RAD = 3.14159265358979f / 180.0f;
    float c = std::cos(degrees * DEG2RAD), s = std::sin(degrees * DEG2RAD);
    // With 90 degrees c is about 0 and s is 1, so (1, 0) becomes (0, 1) up to rounding; z passes
    // through unchanged.
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// t is not clamped: Lerp(2, 6, 0.5) is 4, and t 1.5 runs on to 8. Pass t through Clamp01 first
// where overshoot is unwanted.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and comes back as NaN.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace isle::engine

template <>
struct std::hash<isle::engine::Vec2Int> {
    size_t operator()(const isle::engine::Vec2Int& v) const noexcept {
        // Packs x into the high half and y into the low half, so different cells give different
        // keys. The cast through uint32_t keeps a negative y from sign-extending over x: (1, -1)
        // packs to 0x00000001FFFFFFFF.
        return std::hash<uint64_t>{}((uint64_t(uint32_t(v.x)) << 32) | uint32_t(v.y));
    }
};
