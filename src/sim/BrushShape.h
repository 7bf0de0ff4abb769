#pragma once

// A radius or a size of a brush: x then y.
struct BrushPoint
{
    int x;
    int y;

    constexpr bool operator==(const BrushPoint &) const = default;
};

// The shape the editing operations stamp with: a bitmap of (2 rx + 1) x (2 ry + 1) bytes centred on the
// point being drawn, row-major (pixel (i, j) is byte i + j * width), non-zero for a pixel of the shape.
// The game's brushes implement it; the simulation only reads it.
class BrushShape
{
public:
    virtual BrushPoint GetRadius() const = 0;
    virtual BrushPoint GetSize() const = 0;
    // Null until the shape has been generated.
    virtual const unsigned char *GetBitmap() const = 0;
    // Makes the bitmap for the current size.
    virtual void GenerateBitmap() = 0;

protected:
    ~BrushShape() = default;
};
