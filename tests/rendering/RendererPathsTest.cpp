// The faster particle and fire paths draw exactly the previous drawing (ReferenceDrawing): the same pixels and fire maps,
// frame after frame, for a table of fields and every preset, with the renderer's generator seeded alike, on one
// thread and on several.
#include "core/RandomGenerator.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"
#include "support/sim/FieldShapes.h"
#include "ReferenceDrawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// One complete side of the comparison. The renderer is declared last because it is built from the
// surface and the simulation, and so it is also destroyed before them.
struct Drawn
{
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    Graphics surface;
    std::unique_ptr<Renderer> ren = std::make_unique<Renderer>(&surface, sim.get());
};

// Fills the field with bands 24 rows high that repeat every 120 rows; y = 50 gives 50 / 24 = 2,
// plasma. Gravity grows by 0.05 per cell away from the middle and is negative to the left and
// above, so ten columns right of it gravityX is 0.5.
void Bands(Simulation &sim)
{
    const int bands[] = { PT_WATR, PT_SAND, PT_PLSM, PT_OIL, PT_LAVA };
    fieldshapes::Fill(sim, { 0, 0, XRES, YRES }, [&](int, int y) { return bands[(y / 24) % 5]; });
    for (int k = 0; k < NCELL; ++k)
    {
        sim.gravityX[k] = float((k % CELL_COLUMNS) - CELL_COLUMNS / 2) * 0.05f;
        sim.gravityY[k] = float((k / CELL_COLUMNS) - CELL_ROWS / 2) * 0.05f;
    }
}

// Every enabled element scattered, many on the field's edges (where the drawing is clipped), some
// decorated, some moving fast and hot.
void Scattered(Simulation &sim)
{
    // A fixed seed, with plain remainders instead of library distributions, gives both simulations
    // the same sequence and so the same field.
    std::mt19937 random(99);
    std::vector<int> types;
    for (int t = 1; t < PT_NUM; ++t)
        if (sim.elements[t].Enabled)
            types.push_back(t);
    for (int n = 0; n < 12000; ++n)
    {
        int x = int(random() % XRES), y = int(random() % YRES);
        // Half of the tries are moved into a strip four pixels wide, shared evenly between the
        // left, right, top and bottom edges.
        switch (n % 8)
        {
        case 0: x = int(random() % 4); break;
        case 1: x = XRES - 1 - int(random() % 4); break;
        case 2: y = int(random() % 4); break;
        case 3: y = YRES - 1 - int(random() % 4); break;
        default: break;
        }
        int i = sim.CreatePart(-1, x, y, types[random() % types.size()]);
        // A negative index means no particle was made, and it must not reach the parts array.
        if (i < 0)
            continue;
        Particle &part = sim.parts[i];
        // The strides 5, 7, 11 and 13 share no factor, so every mix of these four changes comes up
        // among the tries, all of them together at n = 0.
        if (n % 5 == 0)
            part.dcolour = 0x80000000u | (random() & 0xFFFFFF);
        if (n % 7 == 0)
            part.temp = float(random() % 9000);
        // The cast to int comes before the subtraction: the generator's values are unsigned, and
        // taking 20 from a smaller one would wrap to a huge number.
        if (n % 11 == 0)
            part.vx = float(int(random() % 41) - 20), part.vy = float(int(random() % 41) - 20);
        if (n % 13 == 0)
            part.life = int(random() % 400);
    }
}

// One row of the table. build must give the same field each time it is called, since it runs once
// for each side; options may be empty.
struct FieldCase
{
    const char *name;
    std::function<void(Simulation &)> build;
    std::function<void(Renderer &)> options;
};

// Builds the same field twice, draws one with the reference and the other with the current
// renderer, and compares them over three frames. The simulation is not stepped in between, so
// later frames test what the renderers carry over, such as the fire maps. A preset of -1 keeps the
// renderer's initial modes.
void ExpectSameFrames(const FieldCase &field, int preset, unsigned threads)
{
    Drawn reference, fast;
    for (Drawn *d : { &reference, &fast })
    {
        // Seeded before build, so that random choices made while creating particles agree on both
        // sides.
        d->sim->Seed(4242);
        field.build(*d->sim);
        if (preset >= 0)
        {
            const RenderPreset &p = d->ren->Presets[preset];
            d->ren->SetRenderModes(p.RenderModes);
            d->ren->SetDisplayModes(p.DisplayModes);
            d->ren->SetColourMode(p.ColourMode);
        }
        // Runs after the preset, so a case's own settings have the last word.
        if (field.options)
            field.options(*d->ren);
        // Seeded last, so nothing drawn from the generator during the setup can shift the first
        // frame.
        d->ren->rng.Seed(17);
    }
    fast.ren->SetThreads(threads);
    const size_t bytes = size_t(Graphics::Width) * Graphics::Height * sizeof(uint32_t);
    for (int frame = 0; frame < 3; ++frame)
    {
        reference.surface.Clear();
        ReferenceDrawing::RenderFrame(*reference.ren);
        fast.surface.Clear();
        fast.ren->RenderFrame();
        const uint32_t *a = reference.surface.Data(), *b = fast.surface.Data();
        if (std::memcmp(a, b, bytes) != 0)
        {
            size_t k = 0;
            // Needs no bound, because memcmp has already found a difference.
            while (a[k] == b[k])
                ++k;
            ADD_FAILURE() << "frame " << frame << ": first differing pixel (" << k % Graphics::Width << ", "
                          << k / Graphics::Width << "): " << std::hex << a[k] << " drawn as " << b[k];
            // One report is enough; later frames would mostly repeat the same difference.
            return;
        }
        // The fire maps are compared as well as the picture, since a difference there may not be
        // visible until a later frame.
        EXPECT_EQ(std::memcmp(reference.ren->FireRed, fast.ren->FireRed, sizeof fast.ren->FireRed), 0);
        EXPECT_EQ(std::memcmp(reference.ren->FireGreen, fast.ren->FireGreen, sizeof fast.ren->FireGreen), 0);
        EXPECT_EQ(std::memcmp(reference.ren->FireBlue, fast.ren->FireBlue, sizeof fast.ren->FireBlue), 0);
        // Equal next values show that both sides drew equally often from the generator. The check
        // itself advances both by one, so they stay in step for the next frame.
        EXPECT_EQ(reference.ren->rng.Next64(), fast.ren->rng.Next64()) << "the generator's sequence";
        EXPECT_EQ(reference.ren->SearchHits, fast.ren->SearchHits);
    }
}
}

TEST(RendererPaths, SamePicturesAsTheReference)
{
    const std::vector<FieldCase> fields = {
        { "plasma", [](Simulation &sim) { fieldshapes::Fill(sim, { 0, 0, XRES, YRES }, PT_PLSM); }, nullptr },
        { "bands", Bands, nullptr },
        // Lensing offsets past the picture, not numbers, and at its edges.
        { "bands_wild_gravity",
            [](Simulation &sim) {
                // Must come first, because Bands writes gravity to every cell and would undo the
                // values set below.
                Bands(sim);
                // -3e9 is below the range of int, and -0.999 becomes 0 when truncated but -1 when
                // rounded down.
                const float wild[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -3e9f, 700.0f, -0.999f, 2.5f, -40.0f };
                std::mt19937 random(5);
                for (int k = 0; k < NCELL; ++k)
                {
                    sim.gravityX[k] = float(int(random() % 12001) - 6000) / 1000.0f;
                    sim.gravityY[k] = float(int(random() % 12001) - 6000) / 1000.0f;
                }
                // Every 17th cell gets a wild x and its right-hand neighbour in the array a wild
                // y, so each wild value is paired with an ordinary one. The bound keeps k + 1
                // inside the array.
                for (int k = 0; k + 1 < NCELL; k += 17)
                {
                    sim.gravityX[k] = wild[(k / 17) % 7];
                    sim.gravityY[k + 1] = wild[(k / 7) % 7];
                }
            },
            nullptr },
        // Glows and blurs apart enough not to saturate, across every band's edge.
        { "lattice",
            [](Simulation &sim) {
                const int types[] = { PT_PLSM, PT_WATR, PT_DEUT, PT_OIL };
                // Each row starts at y % 4, which shifts the columns from row to row: 0, 3, 2, 1.
                // At x = 7, y = 3 the index is (1 + 1) % 4 = 2, deuterium.
                for (int y = 0; y < YRES; y += 3)
                    for (int x = y % 4; x < XRES; x += 4)
                    {
                        const int i = sim.CreatePart(-1, x, y, types[(x / 4 + y / 3) % 4]);
                        if (i >= 0 && sim.parts[i].type == PT_DEUT)
                            sim.parts[i].life = 300; // a white glow
                    }
            },
            nullptr },
        { "scattered", Scattered, nullptr },
        { "scattered_searched", Scattered, [](Renderer &ren) { ren.SearchedElement = PT_WATR; } },
        { "scattered_kernel_negative", Scattered, [](Renderer &ren) { ren.BuildFireKernel(4, -0.7f); } },
        { "scattered_kernel_strong", Scattered, [](Renderer &ren) { ren.BuildFireKernel(4, 90.0f); } },
        { "fire_on_edges",
            [](Simulation &sim) {
                // Three rows along the top and bottom, then three columns along each side. The
                // corners are asked for twice, and the results are ignored.
                for (int x = 0; x < XRES; ++x)
                    for (int y : { 0, 1, 2, YRES - 3, YRES - 2, YRES - 1 })
                        sim.CreatePart(-1, x, y, x % 2 ? PT_FIRE : PT_PLSM);
                for (int y = 0; y < YRES; ++y)
                    for (int x : { 0, 1, 2, XRES - 3, XRES - 2, XRES - 1 })
                        sim.CreatePart(-1, x, y, y % 3 ? PT_LAVA : PT_WATR);
            },
            nullptr },
    };
    for (const FieldCase &field : fields)
        for (int preset = -1; preset < Renderer::PresetCount; ++preset)
            for (unsigned threads : { 1u, 4u })
            {
                // Names the case in any failure reported from inside ExpectSameFrames, which
                // cannot tell the cases apart itself.
                SCOPED_TRACE(std::string(field.name) + ", preset " + std::to_string(preset) + ", " +
                    std::to_string(threads) + " threads");
                ExpectSameFrames(field, preset, threads);
            }
}
