#pragma once
// Overlay 4: while a line is dragged, guides through both ends with their coordinates and the line's
// horizontal and vertical lengths.
#include "game/debug/DebugInfo.h"

class GameView;
class GameController;

class DebugLines : public DebugInfo
{
public:
    DebugLines(unsigned int id, GameView *view_, GameController *controller_)
        : DebugInfo(id), view(view_), controller(controller_) {}
    void Draw() override;

private:
    GameView *view;
    GameController *controller;
};
