#pragma once
#include "game/brushes/Brush.h"

// The ellipse inscribed in the brush box; a radius of 0 makes it a straight line.
class EllipseBrush : public Brush
{
public:
    explicit EllipseBrush(BrushPoint radius);
    void GenerateBitmap() override;
};
