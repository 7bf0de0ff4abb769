#pragma once
// Shared by the frame step, particle pass, heat and motion tests: a seeded field on the heap and the
// frame as the game screen runs it.
#include <gtest/gtest.h>
#include <memory>
#include "FieldConsistency.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

class FrameTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;

    void SetUp() override
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(20240611);
    }

    // Every test's frames and edits leave the bookkeeping whole; a test that breaks it on purpose clears
    // checkConsistency.
    void TearDown() override
    {
        if (checkConsistency && sim)
            ExpectFieldConsistent(*sim);
    }
    bool checkConsistency = true;

    // One displayed frame: the pre-step always, the pass and the post-step only when the field runs.
    void Frame()
    {
        sim->BeginFrame();
        if (!sim->paused || sim->framesToRender)
        {
            sim->UpdateParticleRange(0, MAX_PARTICLES);
            sim->EndFrame();
        }
    }

    void Frames(int n)
    {
        for (int k = 0; k < n; k++)
            Frame();
    }

    // A particle at rest at exactly (x, y), entered in its map whatever is there already.
    int Put(int type, float x, float y)
    {
        int i = sim->CreatePart(-3, int(x + 0.5f), int(y + 0.5f), type);
        EXPECT_GE(i, 0);
        if (i >= 0)
        {
            sim->parts[i].x = x;
            sim->parts[i].y = y;
            sim->parts[i].vx = 0.0f;
            sim->parts[i].vy = 0.0f;
        }
        return i;
    }

    // Walls over the cells of the pixel rectangle [x1, x2] x [y1, y2].
    void WallBox(int x1, int y1, int x2, int y2, int wall)
    {
        for (int cy = y1 / CELL; cy <= y2 / CELL; cy++)
            for (int cx = x1 / CELL; cx <= x2 / CELL; cx++)
                sim->wallMap[cy][cx] = (unsigned char)wall;
    }

    int CountType(int type) const
    {
        int n = 0;
        for (int k = 0; k <= sim->lastActiveIndex; k++)
            n += sim->parts[k].type == type;
        return n;
    }

    int TypeAt(int x, int y) const { return TYP(sim->pmap[y][x]); }
};
