#pragma once
// The position and size type of the whole toolkit: x then y (width then height for a size).

namespace ui
{
struct Point
{
    int x = 0;
    int y = 0;

    constexpr Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}

    friend constexpr Point operator+(Point a, Point b) { return { a.x + b.x, a.y + b.y }; }
    friend constexpr Point operator-(Point a, Point b) { return { a.x - b.x, a.y - b.y }; }
    friend constexpr bool operator==(Point a, Point b) = default;
};
}
