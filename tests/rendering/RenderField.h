#pragma once
// A simulation drawn by its own renderer onto its own surface, with helpers to fill and read it.
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

struct RenderField
{
    static constexpr int W = Graphics::Width;
    static constexpr int H = Graphics::Height;

    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    Graphics g;
    Renderer ren { &g, sim.get() };

    RenderField() { g.Clear(); }
    uint32_t At(int x, int y) const { return g.Data()[y * W + x]; }
    uint32_t &Pixel(int x, int y) { return g.Data()[y * W + x]; }
    std::set<std::pair<int, int>> Lit() const
    {
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (At(x, y))
                    lit.insert({ x, y });
        return lit;
    }
    Particle &Add(int x, int y, int type)
    {
        int i = sim->CreatePart(-1, x, y, type);
        EXPECT_GE(i, 0);
        return sim->parts[i < 0 ? 0 : i];
    }
    // A DUST particle with a plain flat look in the given colour.
    Particle &Plain(int x, int y, unsigned colour = 0x204060)
    {
        sim->elements[PT_DUST].Colour = colour;
        sim->elements[PT_DUST].Graphics = nullptr;
        return Add(x, y, PT_DUST);
    }
    void Wall(int cx, int cy, int wall, bool powered = false)
    {
        sim->wallMap[cy][cx] = (unsigned char)wall;
        sim->elecMap[cy][cx] = powered ? 8 : 0;
    }
};
