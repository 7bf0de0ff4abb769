#pragma once
// A brush for the simulation's own tests, so that they stamp without the game's brushes: the box of its
// radius, or the points of that box a rule keeps. The two rules here keep the points of the game's
// ellipse and triangle, and radii are clamped to the game's bound, so that the field meets the shapes
// and sizes it meets in play (tests/game compares them).
#include <vector>

#include "sim/BrushShape.h"

class TestBrush final : public BrushShape
{
public:
    // Whether the point (dx, dy) from the centre belongs to the shape of the given radius.
    using Rule = bool (*)(int dx, int dy, BrushPoint radius);

    static constexpr int MaxRadius = 1024;

    explicit TestBrush(BrushPoint radius, Rule keep = nullptr);

    static bool Ellipse(int dx, int dy, BrushPoint radius);
    // Apex at the top centre, base on the bottom row.
    static bool Triangle(int dx, int dy, BrushPoint radius);

    BrushPoint GetRadius() const override { return radius; }
    BrushPoint GetSize() const override { return {2 * radius.x + 1, 2 * radius.y + 1}; }
    const unsigned char *GetBitmap() const override { return mask.data(); }
    void GenerateBitmap() override;

private:
    BrushPoint radius;
    Rule keep;
    std::vector<unsigned char> mask;
};
