#pragma once
// A 2-D vector of floats, for transforming saves and placing pastes.

struct Vector2
{
    float x, y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
    constexpr Vector2 operator+(Vector2 v) const { return Vector2(x + v.x, y + v.y); }
    constexpr Vector2 operator-(Vector2 v) const { return Vector2(x - v.x, y - v.y); }
    constexpr bool operator==(const Vector2 &) const = default;
};
