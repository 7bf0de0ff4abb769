// The game screen's whole frame against its two big parts, on the full bench field (604 x 376 pixels,
// the left half SAND, the right half WATR, solid edges, ambient heat on):
//   GameFrame: what the window engine runs per frame for the game screen: the tick (the controller's
//              update with the simulation step) and the draw (the view's renderer frame and the frame
//              hook).
//   Step:      the simulation step alone (BeginFrame, UpdateParticleRange over every slot, EndFrame).
//   Render:    Renderer::RenderFrame alone, after clearing the surface as the view does.
//   Split:     the three above in turn in each iteration on one field, so that all see the same load;
//              "screen_extra" is (frame - step - render) / (step + render), what the screen adds beside
//              the two, and "frame_over_parts" the frame over step + render.
// Each runs with the game's field and renderer on one thread (/threads:1) and on the threads the game
// gives them (/threads:0). Read the medians of the 5 repetitions, or the fastest ("_min") when the machine is busy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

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
// The fastest repetition: on a shared machine the other figures carry the load of the moment.
double Fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

using Clock = std::chrono::steady_clock;

// One game screen on the engine, with the field filled.
struct Screen
{
    Graphics surface;
    Client client;
    std::unique_ptr<GameController> controller;
    Simulation *sim;
    Renderer *ren;

    // threads 1: the field stepped and drawn on the caller alone; 0: on the threads the game takes.
    explicit Screen(const benchmark::State &state)
    {
        ui::Engine &engine = ui::Engine::Instance();
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        controller = std::make_unique<GameController>(GameController::InterpreterFactory(), client);
        engine.PushWindow(controller->GetView());
        sim = controller->GetModel()->GetSimulation();
        sim->Seed(2);
        ren = controller->GetModel()->GetRenderer();
        const unsigned threads = state.range(0) ? unsigned(state.range(0)) : Renderer::WindowThreads();
        ren->SetThreads(threads);
        sim->SetThreads(threads);
        controller->GetModel()->SetEdgeMode(1);
        sim->ambientHeatEnabled = 1;
        for (int y = 4; y < YRES - 4; y++)
            for (int x = 4; x < XRES - 4; x++)
                sim->CreatePart(-1, x, y, x < XRES / 2 ? PT_SAND : PT_WATR);
        engine.Tick();
        CloseFirstRunQuestion(engine, *controller);
        for (int k = 0; k < 20; k++)
            Frame();
    }
    ~Screen()
    {
        controller.reset();
        while (!ui::Engine::Instance().PopWindow())
            ;
        ui::Engine::Instance().SetSurface(nullptr);
    }
    void Frame()
    {
        ui::Engine::Instance().Tick();
        ui::Engine::Instance().Draw();
        benchmark::ClobberMemory();
    }
    void Step()
    {
        sim->BeginFrame();
        sim->UpdateParticleRange(0, MAX_PARTICLES - 1);
        sim->EndFrame();
        benchmark::ClobberMemory();
    }
    void Render()
    {
        ren->ClearScreen();
        ren->RenderFrame();
        benchmark::ClobberMemory();
    }
};

void BM_GameFrame(benchmark::State &state)
{
    Screen screen(state);
    for (auto _ : state)
        screen.Frame();
    state.counters["particles"] = screen.sim->particleCount;
}

void BM_Step(benchmark::State &state)
{
    Screen screen(state);
    for (auto _ : state)
        screen.Step();
}

void BM_Render(benchmark::State &state)
{
    Screen screen(state);
    for (auto _ : state)
        screen.Render();
}

void BM_Split(benchmark::State &state)
{
    Screen screen(state);
    double frame = 0, step = 0, render = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        screen.Frame();
        auto t1 = Clock::now();
        screen.Step();
        auto t2 = Clock::now();
        screen.Render();
        auto t3 = Clock::now();
        frame += std::chrono::duration<double>(t1 - t0).count();
        step += std::chrono::duration<double>(t2 - t1).count();
        render += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["screen_extra"] = (frame - step - render) / (step + render);
    state.counters["frame_over_parts"] = frame / (step + render);
    state.counters["render_over_step"] = render / step;
}
}

BENCHMARK(BM_GameFrame)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_Step)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_Render)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_Split)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
