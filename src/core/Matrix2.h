#pragma once
// A 2 x 2 matrix of floats with rows (m11, m12) and (m21, m22), for rotating and flipping saves.
#include "core/Vector2.h"

struct Matrix2
{
    float m11, m12, m21, m22;

    constexpr Matrix2(float a11, float a12, float a21, float a22) : m11(a11), m12(a12), m21(a21), m22(a22) {}

    // This matrix on the left.
    constexpr Matrix2 operator*(Matrix2 n) const
    {
        return Matrix2(m11 * n.m11 + m12 * n.m21, m11 * n.m12 + m12 * n.m22,
            m21 * n.m11 + m22 * n.m21, m21 * n.m12 + m22 * n.m22);
    }
    constexpr Vector2 operator*(Vector2 v) const { return Vector2(m11 * v.x + m12 * v.y, m21 * v.x + m22 * v.y); }
    constexpr Matrix2 operator*(float s) const { return Matrix2(m11 * s, m12 * s, m21 * s, m22 * s); }
    constexpr bool operator==(const Matrix2 &) const = default;
};
