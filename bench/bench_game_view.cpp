// The game view's draw against the renderer's field draw on the full bench field (604 x 376 pixels, the
// left half SAND, the right half WATR, solid edges), the simulation paused:
//   ViewDraw:  what the engine's draw runs for the game screen: the field, brush outline, zoom, the HUD
//              texts, the bars' widgets and the frame hook.
//   FieldDraw: Renderer::ClearScreen and Renderer::RenderFrame alone.
//   Split:     both in turn in each iteration; "view_over_field" is the view's draw over the field's.
//   SplitOverlays: the same with the particle map and the element population overlays on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "GameScreenBench.h"
#include "client/Client.h"
#include "core/RandomGenerator.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct Screen
{
    Graphics surface;
    Client client;
    std::unique_ptr<GameController> controller;
    Renderer *ren;

    explicit Screen(unsigned int overlays = 0)
    {
        ui::Engine &engine = ui::Engine::Instance();
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        controller = std::make_unique<GameController>(GameController::InterpreterFactory(), client);
        engine.PushWindow(controller->GetView());
        GameModel *model = controller->GetModel();
        Simulation *sim = model->GetSimulation();
        sim->Seed(2);
        ren = model->GetRenderer();
        model->SetEdgeMode(1);
        for (int y = 4; y < YRES - 4; y++)
            for (int x = 4; x < XRES - 4; x++)
                sim->CreatePart(-1, x, y, x < XRES / 2 ? PT_SAND : PT_WATR);
        controller->SetPaused(true);
        controller->GetView()->SetIntroText(0);
        controller->GetView()->SetDebugHUD(true);
        controller->SetDebugFlags(overlays);
        engine.FeedMouseMove(300, 200);
        engine.Tick();
        CloseFirstRunQuestion(engine, *controller);
        engine.Tick();
    }
    ~Screen()
    {
        controller.reset();
        while (!ui::Engine::Instance().PopWindow())
            ;
        ui::Engine::Instance().SetSurface(nullptr);
    }
    void View()
    {
        ui::Engine::Instance().Draw();
        benchmark::ClobberMemory();
    }
    void Field()
    {
        ren->ClearScreen();
        ren->RenderFrame();
        benchmark::ClobberMemory();
    }
};

void ViewDraw(benchmark::State &state)
{
    Screen screen;
    for (auto _ : state)
        screen.View();
}

void FieldDraw(benchmark::State &state)
{
    Screen screen;
    for (auto _ : state)
        screen.Field();
}

void Split(benchmark::State &state)
{
    Screen screen(unsigned(state.range(0)));
    double view = 0, field = 0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        screen.View();
        const auto t1 = Clock::now();
        screen.Field();
        const auto t2 = Clock::now();
        view += std::chrono::duration<double>(t1 - t0).count();
        field += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["view_over_field"] = field > 0 ? view / field : 0;
}
}

BENCHMARK(ViewDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FieldDraw)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Split)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The debug overlays 1 (particle map) and 2 (element population).
BENCHMARK(Split)->Name("SplitOverlays")->Arg(3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
