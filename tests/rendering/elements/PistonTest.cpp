// The looks of the elements of tests/sim/elements/PistonTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <vector>
#include "sim/elements/ElementTurn.h"
#include "sim/elements/FieldArt.h"
#include "ElementTurnGraphics.h"

namespace
{
// A spark that a piston acts on this turn: life 3.
Glyph ActingSpark(int conductor)
{
    return Glyph(PT_SPRK).Ctype(conductor).Life(3);
}

// New arm cells carry the sparked cell's decoration darkened by 60 per channel (floored at 0, alpha kept);
// arm cells and light frames are drawn in their own shades.
TEST(PistonLooks, ArmDecorationAndShades)
{
    FieldArt f;
    f.Draw(200, 200, {"ABS  ", "s    "},
           {{'A', PT_PSTN}, {'B', PT_PSTN}, {'S', PT_DMND}, {'s', ActingSpark(PT_PSCN)}});
    Particle &base = f.Part(200, 200);
    base.dcolour = 0x80402010;
    RunUpdate(f, IndexOf(f, 'A'));
    EXPECT_EQ(f.Part(202, 200).dcolour, 0x80040000u);
    EXPECT_EQ(f.Part(202, 200).life, 1);

    Simulation &sim = f.Sim();
    const Drawn arm = RunGraphics(sim, f.Part(202, 200));
    EXPECT_EQ(arm.result, 0);
    EXPECT_EQ((std::vector<int>{arm.colR, arm.colG, arm.colB}), (std::vector<int>{0xAA - 60, 0x99 - 60, 0x99}));
    const Drawn body = RunGraphics(sim, base);
    EXPECT_EQ((std::vector<int>{body.colR, body.colG, body.colB}), (std::vector<int>{0xAA, 0x99, 0x99}));

    Particle frame = sim.parts[f.Put(300, 300, PT_FRME)];
    EXPECT_EQ(RunGraphics(sim, frame).colR, 0x99);
    frame.tmp = 1;
    const Drawn light = RunGraphics(sim, frame);
    EXPECT_EQ((std::vector<int>{light.colR, light.colG, light.colB}),
              (std::vector<int>{0x99 + 30, 0x99 + 30, 0x88 + 30}));
}
}
