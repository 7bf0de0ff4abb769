#pragma once
// Picks up what lies under the cursor: the element tool of the particle there becomes the left button's
// tool; while the colour selector is shown, the rendered colour becomes the decoration colour instead.
#include <memory>

#include "game/tools/Tool.h"

class ImageBuffer;

class GameModel;

class SampleTool : public Tool
{
public:
    explicit SampleTool(GameModel *model);
    static std::unique_ptr<ImageBuffer> MakeIcon(int toolID, int width, int height);
    void Click(Simulation *, Brush *, ui::Point) override {}
    void Draw(Simulation *sim, Brush *brush, ui::Point position) override;
    void DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool) override {}
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}

private:
    GameModel *model;
};
