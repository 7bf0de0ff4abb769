#pragma once
#include <memory>
#include "sim/BrushShape.h"

class Renderer;

// The shape tools are applied with: a bitmap of (2 rx + 1) x (2 ry + 1) bytes centred on the point being
// drawn, row-major (pixel (i, j) is byte i + j * width), non-zero for a pixel of the shape, and an outline
// of the same size (255 on the shape's edge, 0 elsewhere) for the preview. The base class is the
// rectangle; the other shapes override GenerateBitmap only.
class Brush : public BrushShape
{
public:
    // Radii outside 0..MaxRadius are clamped: scripts hand in any value, and a larger brush would only
    // cost memory (the field is 612 pixels wide).
    static constexpr int MaxRadius = 1024;

    explicit Brush(BrushPoint radius);
    Brush(const Brush &) = delete;
    Brush &operator=(const Brush &) = delete;
    virtual ~Brush();

    // Stores the radius, sets the size to 2 * radius + 1 and rebuilds the bitmap and the outline.
    virtual void SetRadius(BrushPoint radius);
    // The preview on the renderer's picture, in contrast pixels: a rectangle's outline between two
    // corners, a line, the brush's outline centred on a point, and the flood-fill cross.
    virtual void RenderRect(Renderer *ren, BrushPoint corner1, BrushPoint corner2);
    virtual void RenderLine(Renderer *ren, BrushPoint start, BrushPoint end);
    virtual void RenderPoint(Renderer *ren, BrushPoint point);
    virtual void RenderFill(Renderer *ren, BrushPoint point);
    // Replaces the bitmap by the shape for the current size.
    void GenerateBitmap() override;
    // Rebuilds the outline from the bitmap (generating the bitmap first when there is none).
    void UpdateOutline();

    BrushPoint GetRadius() const override { return radius; }
    BrushPoint GetSize() const override { return size; }
    // Either may be null: a shape may have nothing to show.
    const unsigned char *GetBitmap() const override { return bitmap.get(); }
    const unsigned char *GetOutline() const { return outline.get(); }

protected:
    // For the shapes: no arrays yet; their constructor applies SetRadius once their own part exists, so
    // that their own GenerateBitmap runs.
    Brush();

    // A fresh bitmap of the current size, every byte 0.
    std::unique_ptr<unsigned char[]> NewBitmap() const;

    std::unique_ptr<unsigned char[]> outline;
    std::unique_ptr<unsigned char[]> bitmap;
    BrushPoint size;
    BrushPoint radius;
};
