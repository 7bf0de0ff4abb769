#pragma once
// The trail heads' fixture, shared by their tests and by the tests of their looks in
// tests/rendering/elements/TronTest.cpp, which add the graphics call to it.
#include <gtest/gtest.h>
#include "sim/elements/Element_TRON.h"
#include "sim/elements/FieldArt.h"

class TronFixture : public FieldArtTest
{
protected:
    static constexpr int Left = 0, Up = 1, Right = 2, Down = 3;

    Simulation &sim = field.Sim();

    // A head at (x, y) going in a direction with a hue and a trail length.
    int Head(int x, int y, int direction, int length = 4, int hue = 5, int extra = 0)
    {
        int i = field.Put(x, y, PT_TRON);
        EXPECT_GE(i, 0);
        sim.parts[i].tmp = Element_TRON::Head | direction << Element_TRON::DirectionShift |
                           hue << Element_TRON::HueShift | extra;
        sim.parts[i].tmp2 = length;
        sim.parts[i].life = 5;
        return i;
    }

    // The live head nearest to the art (there is at most one per test unless said otherwise).
    const Particle *FindHead() const
    {
        for (int k = 0; k <= sim.lastActiveIndex; k++)
            if (sim.parts[k].type == PT_TRON && (sim.parts[k].tmp & Element_TRON::Head))
                return &sim.parts[k];
        return nullptr;
    }

    // -1 when there is no particle.
    static int Direction(const Particle *p) { return p ? (p->tmp >> Element_TRON::DirectionShift) & 3 : -1; }
};
