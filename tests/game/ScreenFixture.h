#pragma once
// The game screen as the program opens it, for the tests that drive it through the engine: the real
// controller, its model, view and simulation, with the view on top of the engine.
#include <memory>

#include "GameTestSupport.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "sim/Simulation.h"

namespace gametest
{
// Opened and left running, as the program leaves it before the first frame.
class OpenScreenFixture : public Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    GameModel *model = nullptr;
    GameView *view = nullptr;
    Simulation *sim = nullptr;

    void SetUp() override
    {
        Fixture::SetUp();
        controller = std::make_unique<GameController>(Interpreters(), *client);
        model = controller->GetModel();
        view = controller->GetView();
        sim = model->GetSimulation();
        engine.PushWindow(view);
    }
    void TearDown() override
    {
        controller.reset();
        Fixture::TearDown();
    }
    // None by default; a test that watches what reaches the scripts hands in its own stand-in.
    virtual GameController::InterpreterFactory Interpreters() { return {}; }
};

// Paused, so that only the test's own steps move the field, and ticked once: the engine holds input back
// for the rest of the frame in which a window came up.
class ScreenFixture : public OpenScreenFixture
{
protected:
    void SetUp() override
    {
        OpenScreenFixture::SetUp();
        controller->SetPaused(true);
        engine.Tick();
    }
};
}
