// The looks of the elements of tests/sim/elements/GranularTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <vector>
#include "sim/elements/ElementTurn.h"
#include "ElementTurnGraphics.h"

// Clay is drawn 80 darker to 16 lighter than its colour, by the shade it got when made.
TEST_F(FieldArtTest, NewClayShadeStaysInItsRange)
{
    Simulation &sim = field.Sim();
    const int base = int(sim.elements[PT_CLST].Colour >> 16);
    std::vector<bool> seen(7, false);
    for (int k = 0; k < 100; k++)
    {
        const int i = field.Put(100 + k, 100, PT_CLST);
        const Drawn d = RunGraphics(sim, sim.parts[i]);
        const int shade = d.colR - base;
        ASSERT_GE(shade, -80);
        ASSERT_LE(shade, 16);
        EXPECT_EQ(shade % 16, 0);
        seen[(shade + 80) / 16] = true;
        EXPECT_EQ(d.result, 0);
    }
    EXPECT_EQ(seen, std::vector<bool>(7, true));
}

// Gravity dust takes its colour from its velocity and the frame counter; a glow adds flare and fire.
TEST_F(FieldArtTest, GravityDustColourFollowsVelocity)
{
    struct Case
    {
        int frame;
        float vx, vy;
        int life;
        int r, g, b, pixelMode;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0, 20, 20, 20, PMODE_ADD},
        {37, 0.0f, 0.0f, 0, 20, 20, 20, PMODE_ADD},
        {0, 1.0f, 0.0f, 0, 80, 20, 80, PMODE_ADD},
        {30, 0.0f, 1.0f, 0, 50, 50, 50, PMODE_ADD},
        {0, -1.0f, 0.0f, 0, 80, 80, 20, PMODE_ADD},
        {0, 0.0f, -0.5f, 0, 35, 20, 35, PMODE_ADD},
        {-30, 1.0f, 0.0f, 0, 110, 50, 50, PMODE_ADD}, // the remainder keeps the frame's sign
        {0, 1.0f, 0.0f, 10, 80, 20, 80, PMODE_GLOW | PMODE_FLARE | PMODE_ADD | FIRE_ADD},
    };
    Simulation &sim = field.Sim();
    const int i = field.Put(100, 100, PT_GRAV);
    Particle &p = sim.parts[i];
    for (const Case &c : cases)
    {
        sim.frameCount = c.frame;
        p.vx = c.vx;
        p.vy = c.vy;
        p.life = c.life;
        const Drawn d = RunGraphics(sim, p);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(std::vector<int>({d.colR, d.colG, d.colB, d.pixelMode}),
                  std::vector<int>({c.r, c.g, c.b, c.pixelMode}))
            << "frame " << c.frame << " v (" << c.vx << ", " << c.vy << ") life " << c.life;
        if (c.life)
        {
            EXPECT_EQ(std::vector<int>({d.fireA, d.colA, d.fireR, d.fireG, d.fireB}),
                      std::vector<int>({100, 100, 240, 60, 240}));
        }
        else
            EXPECT_EQ(std::vector<int>({d.fireA, d.colA}), std::vector<int>({0, 255}));
    }
}
