#pragma once
// Places and edits signs: a click opens the sign window, which the game view provides.
#include "game/Tool.h"

class GameModel;

class SignTool : public Tool
{
public:
    explicit SignTool(GameModel *model);
    void Click(Simulation *, Brush *, ui::Point) override {}
    void Draw(Simulation *, Brush *, ui::Point) override {}
    void DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool) override {}
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}

private:
    GameModel *model;
};
