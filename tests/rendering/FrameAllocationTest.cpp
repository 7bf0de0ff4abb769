// A frame allocates nothing: counted through the program's global allocation functions.
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"
#include "support/sim/FieldShapes.h"

#include "AllocatorReplacement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{
// Switched on only around the frame being measured, since filling the field, the first frame and
// the test's own messages may allocate. It is atomic because the renderer's threads can reach
// operator new too.
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
}

#if SABLIX_MAY_REPLACE_OPERATOR_NEW
// Counts calls from any thread while counting is on. The memory comes from malloc, so both forms
// of operator delete below have to release it with free.
void *operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure and throw; asking for one byte
    // avoids that.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
#endif

TEST(FrameAllocation, EveryPresetDrawsWithoutAllocating)
{
    if (!SABLIX_MAY_REPLACE_OPERATOR_NEW)
        GTEST_SKIP() << "this build's sanitizer runtime owns operator new: nothing to count with";
    auto sim = std::make_unique<Simulation>();
    Graphics g;
    Renderer ren(&g, sim.get());
    const int types[] = { PT_DUST, PT_WATR, PT_FIRE, PT_PLSM, PT_LAVA, PT_STKM, PT_SOAP };
    int n = 0;
    for (int y = 4; y < YRES - 4; y += 3)
        for (int x = 4; x < XRES - 4; x += 3, ++n)
            sim->CreatePart(-1, x, y, types[n % 7]);
    sim->wallMap[10][10] = WL_STRM;
    sim->wallMap[12][10] = WL_GRVTY;
    sim->velocityX[10][10] = 2.0f;
    sim->empFlash = 20;
    // Optional layers are switched on as well, so that their drawing is measured along with the
    // particles.
    ren.ShowGravityField = ren.ShowGravityZones = true;
    ren.GridSize = 3;
    for (unsigned threads : { 1u, 3u })
        for (int preset = 0; preset < Renderer::PresetCount; ++preset)
        {
            ren.SetThreads(threads);
            const RenderPreset &p = ren.Presets[preset];
            ren.SetRenderModes(p.RenderModes);
            ren.SetDisplayModes(p.DisplayModes);
            ren.SetColourMode(p.ColourMode);
            ren.RenderFrame(); // fills the graphics cache
            allocations = 0;
            counting = true;
            ren.RenderFrame();
            counting = false;
            EXPECT_EQ(allocations.load(), 0) << p.Name.ToUtf8() << ", " << threads << " threads";
        }
}

TEST(FrameAllocation, FramesDrawnInBandsAllocateNothing)
{
    if (!SABLIX_MAY_REPLACE_OPERATOR_NEW)
        GTEST_SKIP() << "this build's sanitizer runtime owns operator new: nothing to count with";
    auto sim = std::make_unique<Simulation>();
    Graphics g;
    Renderer ren(&g, sim.get());
    ren.SetThreads(3);
    // Stripes 40 rows high alternate between water and plasma down the whole field.
    fieldshapes::Fill(*sim, {0, 0, XRES, YRES}, [](int, int y) { return (y / 40) % 2 ? PT_PLSM : PT_WATR; });
    const RenderPreset &fancy = ren.Presets[7];
    ren.SetRenderModes(fancy.RenderModes);
    ren.SetDisplayModes(fancy.DisplayModes);
    ren.SetColourMode(fancy.ColourMode);
    ren.RenderFrame(); // fills the graphics cache and counts the looks that make bands pay
    ren.RenderFrame();
    allocations = 0;
    // Only the third frame is measured: the first one's counts decide how the second is drawn, so
    // the second may still set up what drawing in bands needs.
    counting = true;
    ren.RenderFrame();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}
