// The looks of the elements of tests/sim/elements/ForceRayTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <gtest/gtest.h>
#include <cmath>
#include <utility>
#include <vector>
#include "sim/elements/Element_ACEL.h"
#include "sim/elements/Element_CRAY.h"
#include "sim/elements/Element_DCEL.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/ElementTurn.h"
#include "sim/elements/FieldArt.h"
#include "ElementTurnGraphics.h"

namespace
{
// ---- ACEL, DCEL -----------------------------------------------------------------------------------------

// One turn of an emitter with a neighbour on its left moving at (1, -2): the neighbour's velocity after
// it, and whether the emitter glows.
TEST(ForceEmitter, AcceleratorsAndDeceleratorsScaleMovableNeighbours)
{
    struct Case
    {
        int element, life, neighbour;
        float factor;
        bool glows;
    };
    const Case cases[] = {
        {PT_ACEL, 0, PT_WATR, 1.1f, true},
        {PT_ACEL, 0, PT_METL, 1.0f, false},
        {PT_ACEL, 50, PT_SAND, 1.5f, true},
        {PT_ACEL, 2000, PT_WATR, 11.0f, true},
        {PT_ACEL, -5, PT_WATR, 1.0f, true},
        {PT_ACEL, 0, PT_PHOT, 1.1f, true},
        {PT_DCEL, 0, PT_GAS, 0.90909088f, true},
        {PT_DCEL, 50, PT_WATR, 0.5f, true},
        {PT_DCEL, 100, PT_WATR, 0.0f, true},
        {PT_DCEL, 5000, PT_WATR, 0.0f, true},
        {PT_DCEL, -5, PT_WATR, 1.0f, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " life " << c.life << " neighbour "
                                        << c.neighbour);
        FieldArt f;
        const int e = f.Put(200, 200, Glyph(c.element).Life(c.life));
        const int n = f.Put(199, 200, c.neighbour);
        ASSERT_GE(n, 0);
        Particle &p = f.Sim().parts[n];
        p.vx = 1.0f;
        p.vy = -2.0f;
        RunUpdate(f, e);
        EXPECT_FLOAT_EQ(p.vx, 1.0f * c.factor);
        EXPECT_FLOAT_EQ(p.vy, -2.0f * c.factor);
        EXPECT_EQ(f.Sim().parts[e].tmp, c.glows ? 1 : 0);
        const Drawn d = RunGraphics(f.Sim(), f.Sim().parts[e]);
        EXPECT_EQ(d.result, 0);
        EXPECT_EQ(d.pixelMode, c.glows ? (PMODE_FLAT | PMODE_GLOW) : PMODE_FLAT);
    }
    EXPECT_EQ(Element_DCEL::Factor(0), 1.0f / 1.1f);
}
}
