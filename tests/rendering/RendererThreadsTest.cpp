// A frame drawn on several threads is the frame drawn on one: the same pixels, fire maps and generator
// sequence for fields whose fire glow and lensing reach across every band's edge. Also run by the
// ThreadSanitizer build.
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"
#include "RenderField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Bands of glowing, burning and plain particles with a gravity field that bends the picture, and a
// lattice of white glows apart enough not to saturate.
void Build(Simulation &sim, bool lattice)
{
    const int bands[] = { PT_WATR, PT_SAND, PT_PLSM, PT_OIL, PT_LAVA, PT_FIRE };
    for (int y = 0; y < YRES; ++y)
        for (int x = 0; x < XRES; ++x)
        {
            if (lattice && (y % 3 || x % 4))
                continue;
            const int i = sim.CreatePart(-1, x, y, lattice ? PT_DEUT : bands[(y / 17) % 6]);
            if (i >= 0 && lattice)
                sim.parts[i].life = 300;
        }
    for (int k = 0; k < NCELL; ++k)
    {
        sim.gravityX[k] = float((k * 7) % 23 - 11) * 0.4f;
        sim.gravityY[k] = float((k * 5) % 19 - 9) * 0.4f;
    }
}
}

TEST(RendererThreads, SameFramesOnAnyNumberOfThreads)
{
    for (bool lattice : { false, true })
        for (int preset : { -1, 4, 7 })
            for (unsigned threads : { 2u, 3u, 8u })
            {
                SCOPED_TRACE(std::string(lattice ? "lattice" : "bands") + ", preset " + std::to_string(preset) + ", " +
                    std::to_string(threads) + " threads");
                RenderField one, many;
                for (RenderField *d : { &one, &many })
                {
                    d->sim->Seed(7);
                    Build(*d->sim, lattice);
                    if (preset >= 0)
                    {
                        const RenderPreset &p = d->ren.Presets[preset];
                        d->ren.SetRenderModes(p.RenderModes);
                        d->ren.SetDisplayModes(p.DisplayModes);
                        d->ren.SetColourMode(p.ColourMode);
                    }
                    d->ren.rng.Seed(3);
                }
                many.ren.SetThreads(threads);
                ASSERT_EQ(many.ren.GetThreads(), threads);
                const size_t bytes = size_t(Graphics::Width) * Graphics::Height * sizeof(uint32_t);
                for (int frame = 0; frame < 3; ++frame)
                {
                    one.g.Clear();
                    one.ren.RenderFrame();
                    many.g.Clear();
                    many.ren.RenderFrame();
                    ASSERT_EQ(std::memcmp(one.g.Data(), many.g.Data(), bytes), 0) << "frame " << frame;
                    ASSERT_EQ(std::memcmp(one.ren.FireRed, many.ren.FireRed, sizeof one.ren.FireRed), 0);
                    ASSERT_EQ(std::memcmp(one.ren.FireGreen, many.ren.FireGreen, sizeof one.ren.FireGreen), 0);
                    ASSERT_EQ(std::memcmp(one.ren.FireBlue, many.ren.FireBlue, sizeof one.ren.FireBlue), 0);
                    ASSERT_EQ(one.ren.rng.Next64(), many.ren.rng.Next64());
                }
            }
}
