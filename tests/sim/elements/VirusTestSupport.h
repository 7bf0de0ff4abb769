#pragma once
// The viruses' fixture, shared by their tests and by the tests of their looks in
// tests/rendering/elements/VirusTest.cpp.
#include <gtest/gtest.h>
#include "sim/elements/FieldArt.h"

class VirusTest : public FieldArtTest
{
protected:
    Simulation &sim = field.Sim();

    // A solid virus that once was `former`, with no lifetime limit; solid so that it stays put.
    int Virus(int x, int y, int former, float limit = 0.0f)
    {
        int i = field.Put(x, y, PT_VRSS);
        EXPECT_GE(i, 0);
        sim.parts[i].tmp2 = former;
        sim.parts[i].pavg[1] = limit;
        return i;
    }

    int VirusCount() const { return field.Count(PT_VIRS) + field.Count(PT_VRSS) + field.Count(PT_VRSG); }

    // Updates of one particle alone, so that its neighbours stay as drawn.
    void Turns(int i, int n)
    {
        for (int k = 0; k < n; k++)
            sim.UpdateParticleRange(i, i);
    }
};
