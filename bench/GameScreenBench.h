#pragma once
// What the game screen's benchmarks share: on a first run the game screen's first frame puts the
// desktop-integration question over it, and what they measure is the game screen itself.
#include "game/controller/GameController.h"
#include "game/view/GameView.h"
#include "ui/Engine.h"

// Draws the first frame and closes whatever it opened over the game screen.
inline void CloseFirstRunQuestion(ui::Engine &engine, GameController &controller)
{
    engine.Draw();
    while (engine.GetWindow() && engine.GetWindow() != controller.GetView())
    {
        ui::Window *question = engine.GetWindow();
        engine.PopWindow();
        delete question;
    }
}
