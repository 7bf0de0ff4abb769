#pragma once
#include "game/brushes/Brush.h"

// An upward-pointing triangle: apex at the top centre, base on the bottom row.
class TriangleBrush : public Brush
{
public:
    explicit TriangleBrush(BrushPoint radius);
    void GenerateBitmap() override;
};
