#pragma once
#include <vector>
#include "game/brushes/Brush.h"

// A shape loaded from a brush file (side x side bytes, a byte of 128 or more being a pixel of the shape),
// scaled to the radius. The loaded shape is kept, so scaling back to its own size gives it back exactly.
class BitmapBrush : public Brush
{
public:
    // data holds side x side bytes, row after row; throws std::invalid_argument when it holds fewer or
    // side is negative. An even side gets an empty last row and column, so that the shape has a centre;
    // a shape wider than the largest brush starts scaled down to it.
    BitmapBrush(const std::vector<unsigned char> &data, int side);
    BitmapBrush(const std::vector<char> &data, int side);
    ~BitmapBrush() override;

    void GenerateBitmap() override;

    BrushPoint GetSourceSize() const { return sourceSize; }

private:
    BitmapBrush(const unsigned char *data, size_t length, int side);

    BrushPoint sourceSize;
    std::unique_ptr<unsigned char[]> sourceBitmap;
};
