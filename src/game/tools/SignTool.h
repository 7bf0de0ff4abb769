#pragma once
// Places and edits signs: a click on a sign opens the sign window for it, a click elsewhere opens it for
// a new sign at that point (while the field holds fewer than MaxSigns).
#include <memory>

#include "game/tools/Tool.h"

class GameModel;
class ImageBuffer;

class SignTool : public Tool
{
public:
    static constexpr int MaxSigns = 16;

    explicit SignTool(GameModel *model);
    void Click(Simulation *sim, Brush *brush, ui::Point position) override;
    void Draw(Simulation *, Brush *, ui::Point) override {}
    void DrawLine(Simulation *, Brush *, ui::Point, ui::Point, bool) override {}
    void DrawRect(Simulation *, Brush *, ui::Point, ui::Point) override {}
    void DrawFill(Simulation *, Brush *, ui::Point) override {}
    static std::unique_ptr<ImageBuffer> MakeIcon(int toolID, int width, int height);

    GameModel *GetModel() const { return model; }

private:
    GameModel *model;
};
