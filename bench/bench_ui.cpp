// Drawing whole toolkit frames, each to be read as a ratio to BM_SurfaceMemcpy (a memcpy of the
// 629 x 424 x 4-byte surface) measured in the same run:
//   Window200Buttons:    a full-screen window of 200 button-like components (a filled, framed box with a
//                        centred label each), one engine frame per iteration.
//   ScrollPanel1000Rows: a full-screen window holding a 600 x 400 scroll panel of 1,000 button-like rows
//                        scrolled to the middle, one engine tick and frame per iteration (the panel clears
//                        and copies its back buffer every frame).
//   DimmedDialog:        a 300 x 200 dialog of 20 button-like components over the dimmed saved screen of
//                        the window beneath (saved-screen copy, full-surface blend, the dialog).
// Run with --benchmark_repetitions=5 (the default below) and compare the medians.
#include "core/String.h"
#include "graphics/Graphics.h"
#include "ui/Engine.h"
#include "ui/ScrollPanel.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr size_t surfaceWords = size_t(Graphics::Width) * Graphics::Height;

// What a push button draws at rest: background, outline and its laid-out text.
class ButtonLike : public ui::Component
{
public:
    ButtonLike(ui::Point position_, ui::Point size_, String text_) : ui::Component(position_, size_), text(std::move(text_))
    {
        LayoutText(text);
    }
    void Draw(ui::Point p) override
    {
        Graphics *g = Surface();
        const ui::Colour bg = style.backgroundNormal, border = style.borderNormal, fg = style.textNormal;
        g->FillRect(p.x + 1, p.y + 1, size.x - 2, size.y - 2, bg.red, bg.green, bg.blue, bg.alpha);
        g->DrawRect(p.x, p.y, size.x, size.y, border.red, border.green, border.blue, border.alpha);
        g->DrawText(p.x + textPosition.x, p.y + textPosition.y, text, fg.red, fg.green, fg.blue, fg.alpha);
    }

private:
    String text;
};

String Label(const char *prefix, int k)
{
    return String((prefix + std::to_string(k)).c_str());
}

// The engine around a surface of the benchmark's own, with no window left behind.
struct Frame
{
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    Frame()
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
    }
    ~Frame()
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
    }
};

void BM_SurfaceMemcpy(benchmark::State &state)
{
    std::vector<uint32_t> from(surfaceWords, 0x123456), to(surfaceWords);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), surfaceWords * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_Window200Buttons(benchmark::State &state)
{
    Frame frame;
    ui::Window window(ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height));
    for (int k = 0; k < 200; ++k)
        window.AddComponent(new ButtonLike(ui::Point(4 + (k % 8) * 77, 4 + (k / 8) * 16), ui::Point(74, 15), Label("Button ", k)));
    window.MakeCurrent();
    for (auto _ : state)
    {
        frame.engine.Draw();
        benchmark::DoNotOptimize(frame.surface.Data());
        benchmark::ClobberMemory();
    }
}

void BM_ScrollPanel1000Rows(benchmark::State &state)
{
    Frame frame;
    ui::Window window(ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height));
    auto *panel = new ui::ScrollPanel(ui::Point(10, 10), ui::Point(600, 400));
    window.AddComponent(panel);
    for (int k = 0; k < 1000; ++k)
        panel->AddChild(new ButtonLike(ui::Point(2, k * 18), ui::Point(580, 16), Label("Row ", k)));
    panel->innerSize = ui::Point(600, 1000 * 18);
    window.MakeCurrent();
    frame.engine.Tick();
    panel->ScrollTo(500 * 18);
    for (auto _ : state)
    {
        frame.engine.Tick();
        frame.engine.Draw();
        benchmark::DoNotOptimize(frame.surface.Data());
        benchmark::ClobberMemory();
    }
}

void BM_DimmedDialog(benchmark::State &state)
{
    Frame frame;
    ui::Window game(ui::Point(0, 0), ui::Point(Graphics::Width, Graphics::Height));
    game.MakeCurrent();
    std::fill(frame.surface.Data(), frame.surface.Data() + surfaceWords, 0x406080u);
    ui::Window dialog(ui::Point(-1, -1), ui::Point(300, 200));
    for (int k = 0; k < 20; ++k)
        dialog.AddComponent(new ButtonLike(ui::Point(4 + (k % 4) * 74, 4 + (k / 4) * 20), ui::Point(70, 16), Label("Choice ", k)));
    dialog.MakeCurrent();
    for (auto _ : state)
    {
        frame.engine.Draw();
        benchmark::DoNotOptimize(frame.surface.Data());
        benchmark::ClobberMemory();
    }
}
}

BENCHMARK(BM_SurfaceMemcpy)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Window200Buttons)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollPanel1000Rows)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DimmedDialog)->Repetitions(5)->ReportAggregatesOnly(true);
