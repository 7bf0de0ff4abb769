// The sample line at the top right: how the particle under the cursor is named, in the plain and the
// debug form, for the elements whose name depends on what they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
// The controller is built with an empty interpreter factory, and the view is its own, so the
// pointer is valid just while the controller lives.
class SampleLineTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameController> controller;
    GameView *view = nullptr;

    void SetUp() override
    {
        // The base goes first because the client and the engine used below belong to it.
        gametest::Fixture::SetUp();
        controller = std::make_unique<GameController>(GameController::InterpreterFactory{}, *client);
        view = controller->GetView();
        engine.PushWindow(view);
    }
    void TearDown() override
    {
        // Undone in the reverse order: the controller was built on the client and its view was
        // pushed on the engine, so it goes before the base is torn down.
        controller.reset();
        gametest::Fixture::TearDown();
    }
};

// One particle and the two lines expected for it. The fields not listed here are the same for each
// case and are filled in by the loop.
struct Case
{
    const char *what;
    int type, ctype, tmp2;
    // Goes into pavg[1], which matters for a pipe that holds LIFE: there 1 names the kind HLIF.
    float pavg1;
    const char *plain;
    const char *debug;
};
}

// The plain line names a broken pipe or glass as broken and hides what it holds. The debug line
// still shows the contents: a broken pipe with water reads "PIPE with WATR", and the word Broken
// comes back when the pipe is empty. In the debug form an empty ctype leaves empty brackets, as in
// "LAVA ()".
TEST_F(SampleLineTest, NamesFollowWhatTheParticleHolds)
{
    // Converting a NaN to an integer is undefined in C++, so the naming code has to deal with it
    // before it picks a life type; the table expects GOL for it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every particle: 1000 C, life 5, tmp 3, under a pressure of 1.5.
    const Case cases[] = {
        { "lava of stone", PT_LAVA, PT_STNE, 0, 0.0f, "Molten STNE, Temp: 1000.00 C, Pressure: 1.50",
          "Molten STNE, Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        { "lava of nothing", PT_LAVA, 0, 0, 0.0f, "LAVA, Temp: 1000.00 C, Pressure: 1.50",
          "LAVA (), Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        { "pipe with water", PT_PIPE, PT_WATR, 0, 0.0f, "PIPE with WATR, Temp: 1000.00 C, Pressure: 1.50",
          "PIPE with WATR, Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        // The held particle's own ctype travels in pavg[1]: a life type for LIFE.
        { "powered pipe with a life type", PT_PPIP, PT_LIFE, 0, 1.0f,
          "PPIP with HLIF, Temp: 1000.00 C, Pressure: 1.50",
          "PPIP with HLIF, Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        { "pipe with a wild pavg", PT_PIPE, PT_LIFE, 0, nan, "PIPE with GOL, Temp: 1000.00 C, Pressure: 1.50",
          "PIPE with GOL, Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        { "broken pipe with water", PT_PIPE, PT_WATR, 1000, 0.0f, "Broken PIPE, Temp: 1000.00 C, Pressure: 1.50",
          "PIPE with WATR, Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        { "broken empty pipe", PT_PIPE, 0, 1000, 0.0f, "Broken PIPE, Temp: 1000.00 C, Pressure: 1.50",
          "Broken PIPE, Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        { "broken glass of stone", PT_GLAS, PT_STNE, 1000, 0.0f, "Broken GLAS, Temp: 1000.00 C, Pressure: 1.50",
          "Broken GLAS (STNE), Temp: 1000.00 C, Life: 5, Tmp: 3, Pressure: 1.50" },
        // The remaining debug fields: tmp2 for the elements that use it, no tmp for RFRG.
        { "lightning", PT_LIGH, 0, 7, 0.0f, "LIGH, Temp: 1000.00 C, Pressure: 1.50",
          "LIGH (), Temp: 1000.00 C, Life: 5, Tmp: 3, Tmp2: 7, Pressure: 1.50" },
        { "refrigerant", PT_RFRG, 0, 7, 0.0f, "RFRG, Temp: 1000.00 C, Pressure: 1.50",
          "RFRG (), Temp: 1000.00 C, Life: 5, Pressure: 1.50" },
    };
    for (const Case &c : cases)
    {
        // Starting from zeroes keeps one case's values out of the next and leaves the fields that
        // are not set here at 0.
        FieldSample sample{};
        sample.particle.type = c.type;
        sample.particle.ctype = c.ctype;
        sample.particle.life = 5;
        sample.particle.tmp = 3;
        sample.particle.tmp2 = c.tmp2;
        // Stored in kelvin: 1273.15 - 273.15 gives the 1000.00 C in the expected lines.
        sample.particle.temp = 1273.15f;
        sample.particle.pavg[1] = c.pavg1;
        sample.airPressure = 1.5f;
        sample.insideField = true;
        view->SetSample(sample);
        // Switched off explicitly, as the case before left the debug form on. Both lines are then
        // read from the same sample.
        view->SetDebugHUD(false);
        EXPECT_EQ(view->SampleText().ToUtf8(), std::string(c.plain)) << c.what;
        view->SetDebugHUD(true);
        EXPECT_EQ(view->SampleText().ToUtf8(), std::string(c.debug)) << c.what << " (debug)";
    }
}
