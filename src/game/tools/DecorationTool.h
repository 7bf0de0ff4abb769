#pragma once
// The tools of the decoration menu: the id is the decoration mode (set, clear, add, subtract, multiply,
// divide, smudge); the colour is the colour selector's, written in by the model.
#include "game/tools/Tool.h"

class Renderer;

class DecorationTool : public Tool
{
public:
    DecorationTool(Renderer *renderer, int mode, ByteString name, String description, int r, int g, int b,
                   ByteString identifier);

    void Draw(Simulation *sim, Brush *brush, ui::Point position) override;
    void DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool dragging) override;
    void DrawRect(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2) override;
    // Fills the area whose rendered colour is close to the picture's colour at the point.
    void DrawFill(Simulation *sim, Brush *brush, ui::Point position) override;
    void Click(Simulation *, Brush *, ui::Point) override {}

    unsigned char Red = 0, Green = 0, Blue = 0, Alpha = 0;

private:
    Renderer *ren;
};
