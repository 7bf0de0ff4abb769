#pragma once
// Draws a value into one field of the particles under the brush. The value and the field are chosen in
// the property window, which the game view opens; until one was chosen the tool changes nothing.
#include "game/Tool.h"

class PropertyTool : public Tool
{
public:
    PropertyTool();
    void Click(Simulation *, Brush *, ui::Point) override {}
    void Draw(Simulation *, Brush *, ui::Point) override {}
    void DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool) override {}
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}
};
