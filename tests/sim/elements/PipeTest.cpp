// Pipes: bricking, finding an exit, colouring, carrying particles; the stored particle and its
// conversions; powered pipes switched by sparks; the look.
#include <gtest/gtest.h>
#include "sim/elements/Element_PIPE.h"
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/LightTestSupport.h"

namespace
{
constexpr int CodeMask = 0xC0000;

class PipeTest : public FieldArtTest
{
protected:
    // A horizontal pipe of type t from (x1, y) to (x2, y), left to brick itself in.
    void Line(int x1, int x2, int y, int t = PT_PIPE)
    {
        for (int x = x1; x <= x2; x++)
            field.Put(x, y, t);
        field.Step(60);
    }

    void Erase(int x1, int y1, int x2, int y2)
    {
        for (int x = x1; x <= x2; x++)
            for (int y = y1; y <= y2; y++)
                field.Sim().DeletePartAt(x, y);
    }

    bool Generated(int x1, int x2, int y) const
    {
        for (int x = x1; x <= x2; x++)
            if (!(field.TmpAt(x, y) & CodeMask))
                return false;
        return true;
    }

    // Particles of type t in the field plus those held in pipe stores.
    int Held(int t) const
    {
        const Simulation &sim = const_cast<FieldArt &>(field).Sim();
        int n = 0;
        for (int k = 0; k <= sim.lastActiveIndex; k++)
        {
            const Particle &p = sim.parts[k];
            n += p.type == t;
            n += (p.type == PT_PIPE || p.type == PT_PPIP) && (p.ctype & PMAPMASK) == t;
        }
        return n;
    }

    int Stored(int x1, int x2, int y) const
    {
        int n = 0;
        for (int x = x1; x <= x2; x++)
            n += (field.CtypeAt(x, y) & PMAPMASK) != 0;
        return n;
    }
};
}

// Twenty grains fall into a chimney on the pipe's far end and all come out at its exit.
TEST_F(PipeTest, GeneratedPipeCarriesEverythingFromIntakeToExit)
{
    Line(100, 129, 100);
    EXPECT_EQ(field.TypeAt(130, 100), PT_BRCK);
    EXPECT_EQ(field.TypeAt(131, 102), PT_BRCK);
    EXPECT_EQ(field.TypeAt(132, 100), 0);
    Erase(130, 98, 131, 102);
    const int frames = field.StepUntil(400, [&] { return Generated(100, 129, 100); });
    ASSERT_GT(frames, 0) << field.Picture(95, 95, 135, 105, {{PT_PIPE, 'P'}, {PT_BRCK, '#'}});

    Erase(99, 98, 102, 99);
    for (int y = 80; y <= 99; y++)
    {
        field.Put(98, y, PT_DMND);
        field.Put(103, y, PT_DMND);
    }
    for (int x = 115; x <= 150; x++)
        for (int y = 140; y <= 143; y++) // thick: a slow grain can step over a thin floor
            field.Put(x, y, PT_DMND);
    for (int y = 93; y <= 97; y++)
        for (int x = 99; x <= 102; x++)
            field.Put(x, y, PT_SAND);
    ASSERT_EQ(Held(PT_SAND), 20);

    const int arrived = field.StepUntil(2000, [&] {
        EXPECT_EQ(Held(PT_SAND), 20);
        return field.CountIn(PT_SAND, 104, 103, 150, 139) == 20;
    });
    EXPECT_GT(arrived, 0) << field.Picture(95, 78, 150, 141, {{PT_PIPE, 'P'}, {PT_BRCK, '#'}, {PT_SAND, 's'}, {PT_DMND, 'D'}});
    EXPECT_EQ(Held(PT_SAND), 20);
    EXPECT_EQ(Stored(100, 129, 100), 0);
}
