// Pipes: bricking, finding an exit, colouring, carrying particles; the stored particle and its
// conversions; powered pipes switched by sparks; the look.
#include <gtest/gtest.h>
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_PIPE.h"
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/LightTestSupport.h"

namespace
{
// The colour code occupies bits 18 and 19 of a pipe's tmp. Zero means that the cell has no colour
// yet; 0x40000, 0x80000 and 0xC0000 are the three codes.
constexpr int CodeMask = 0xC0000;

// The longer tests follow one order: Line lays a pipe and lets it brick, Erase opens a hole in the
// bricks, and stepping until Generated is true waits for the colours to spread from that exit.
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

    // Both corners are included. Whatever occupies a pixel is deleted, brick or otherwise.
    void Erase(int x1, int y1, int x2, int y2)
    {
        for (int x = x1; x <= x2; x++)
            for (int y = y1; y <= y2; y++)
                field.Sim().DeletePartAt(x, y);
    }

    // One cell without a colour code is enough to make the whole stretch count as unfinished.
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
        // The cast is needed because Sim() cannot be called on the const field; the function
        // itself just reads.
        const Simulation &sim = const_cast<FieldArt &>(field).Sim();
        int n = 0;
        for (int k = 0; k <= sim.lastActiveIndex; k++)
        {
            const Particle &p = sim.parts[k];
            n += p.type == t;
            // A pipe cell holds at most one particle, whose type is in the low bits of ctype; the
            // mask drops anything above them. Counting loose and stored particles together makes
            // the total independent of where a grain is at the moment.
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
    // The brick shell is two pixels thick: x = 130 and 131 are brick and 132 is empty.
    EXPECT_EQ(field.TypeAt(130, 100), PT_BRCK);
    EXPECT_EQ(field.TypeAt(131, 102), PT_BRCK);
    EXPECT_EQ(field.TypeAt(132, 100), 0);
    // Both layers at the right end go, which makes the cell at x = 129 the exit.
    Erase(130, 98, 131, 102);
    // At about 49 frames for the exit and three for each of the other 29 cells, some 136 frames
    // are needed, well within 400.
    const int frames = field.StepUntil(400, [&] { return Generated(100, 129, 100); });
    ASSERT_GT(frames, 0) << field.Picture(95, 95, 135, 105, {{PT_PIPE, 'P'}, {PT_BRCK, '#'}});

    // The intake is opened over the left end, the cells farthest from the exit, and only after the
    // colours are complete, so that it is not taken for an exit.
    Erase(99, 98, 102, 99);
    // The chimney walls leave x = 99 to 102 free, which guides the sand onto the opened cells.
    for (int y = 80; y <= 99; y++)
    {
        field.Put(98, y, PT_DMND);
        field.Put(103, y, PT_DMND);
    }
    for (int x = 115; x <= 150; x++)
        for (int y = 140; y <= 143; y++) // thick: a slow grain can step over a thin floor
            field.Put(x, y, PT_DMND);
    // 4 columns by 5 rows make the 20 grains.
    for (int y = 93; y <= 97; y++)
        for (int x = 99; x <= 102; x++)
            field.Put(x, y, PT_SAND);
    ASSERT_EQ(Held(PT_SAND), 20);

    const int arrived = field.StepUntil(2000, [&] {
        // Checked inside the condition, so that a grain lost or doubled on its way shows in the
        // frame where it happens and not just at the end.
        EXPECT_EQ(Held(PT_SAND), 20);
        // The rectangle lies below the pipe and above the catching floor, to the right of the
        // chimney, so grains still waiting at the intake do not count.
        return field.CountIn(PT_SAND, 104, 103, 150, 139) == 20;
    });
    EXPECT_GT(arrived, 0) << field.Picture(95, 78, 150, 141, {{PT_PIPE, 'P'}, {PT_BRCK, '#'}, {PT_SAND, 's'}, {PT_DMND, 'D'}});
    EXPECT_EQ(Held(PT_SAND), 20);
    EXPECT_EQ(Stored(100, 129, 100), 0);
}

namespace
{
// A generated, switched-on pipe cell of the given colour code at (x, y) holding nothing.
int ColouredPipe(FieldArt &field, int x, int y, int code = 0x40000, int t = PT_PIPE)
{
    return field.Put(x, y, Glyph(t).Tmp(code).Life(0));
}

// The arguments are in the order life, tmp, ctype, while Part takes ctype, life, tmp: Sand(12) is
// a grain with a life of 12.
Particle Sand(int life = 0, int tmp = 0, int ctype = 0)
{
    Particle p = Part(PT_SAND, ctype, life, tmp, 350.0f);
    return p;
}
}

TEST(PipeColourCodes, CycleThroughThreeCodes)
{
    // Each row holds a code, its successor and its predecessor. A cell without a code behaves like
    // 0xC0000: 0x40000 follows it and 0x80000 precedes it.
    const int codes[][3] = {{0x40000, 0x80000, 0xC0000}, {0x80000, 0xC0000, 0x40000}, {0xC0000, 0x40000, 0x80000},
                            {0, 0x40000, 0x80000}};
    for (const auto &c : codes)
    {
        // The extra bits, including the sign bit in the next check, must neither influence the
        // result nor appear in it.
        EXPECT_EQ(Element_PIPE::NextColourCode(c[0] | 0x1234), c[1]) << std::hex << c[0];
        EXPECT_EQ(Element_PIPE::PreviousColourCode(c[0] | int(0x80000000u)), c[2]) << std::hex << c[0];
    }
}

TEST(PipeStore, ParticleConversionsBothWays)
{
    auto sim = std::make_unique<Simulation>();
    struct Case
    {
        const char *what;
        Particle part;
        int ctypeOut, tmp2Out;
        float vxOut;
    } cases[] = {
        {"white photon keeps all its bands", Part(PT_PHOT, 0x3FFFFFFF, 500), 0x3FFFFFFF, 0, 2.0f},
        {"coloured photon", Part(PT_PHOT, 0x3E0, 500), 0x3E0, 0, 2.0f},
        {"grain: stopped", Part(PT_SAND, 7, 3, 12345), 7, 0, 0.0f},
        {"solid: may come back in", Part(PT_DMND, 0, 0, 0), 0, 1000, 0.0f},
    };
    for (Case &c : cases)
    {
        // Values that a pipe does not carry. They are set so that the checks at the end can tell a
        // dropped field from one that was zero anyway.
        c.part.tmp2 = 77;
        c.part.dcolour = 0xFF102030;
        Particle pipe = Part(PT_PIPE, 0, 0, 0x40000);
        Element_PIPE::StoreParticle(&c.part, &pipe);
        // The store uses the pipe's own fields: type goes to ctype and life to tmp2, while tmp
        // keeps the pipe's colour code.
        EXPECT_EQ(pipe.ctype, c.part.type) << c.what;
        EXPECT_EQ(pipe.tmp2, c.part.life) << c.what;
        EXPECT_EQ(pipe.tmp, 0x40000) << c.what;

        Particle next = Part(PT_PIPE);
        // The particle passes through a second pipe before its release, so losses in either step
        // would show. Moving empties the source.
        Element_PIPE::MoveStoredParticle(&pipe, &next, false);
        EXPECT_EQ(pipe.ctype, 0) << c.what;

        Particle out{};
        // The target already has a velocity and a position. Release leaves the position alone; a
        // photon keeps the velocity, while grain and solid are stopped.
        out.vx = 2.0f;
        out.vy = 1.0f;
        out.x = 50.0f;
        EXPECT_TRUE(Element_PIPE::ReleaseStoredParticle(sim.get(), &next, &out, false)) << c.what;
        EXPECT_EQ(next.ctype, 0) << c.what;
        EXPECT_EQ(out.type, c.part.type) << c.what;
        EXPECT_EQ(out.ctype, c.ctypeOut) << c.what;
        EXPECT_EQ(out.life, c.part.life) << c.what;
        EXPECT_EQ(out.tmp, c.part.tmp) << c.what;
        EXPECT_EQ(out.temp, c.part.temp) << c.what;
        // The old 77 is gone. A solid gets 1000 instead, the mark that lets another pipe take it
        // in.
        EXPECT_EQ(out.tmp2, c.tmp2Out) << c.what;
        EXPECT_EQ(out.vx, c.vxOut) << c.what;
        EXPECT_EQ(out.dcolour, 0u) << c.what;
        EXPECT_EQ(out.flags, 0u) << c.what;
        EXPECT_EQ(out.x, 50.0f) << c.what;
    }
}

// A storage keeps its type in tmp; a stored type that names no enabled element is dropped, whatever
// its other fields say.
TEST(PipeStore, StorageTypeInTmpAndInvalidTypesDropped)
{
    auto sim = std::make_unique<Simulation>();
    Particle stor = Part(PT_STOR, 0, 9, PT_WATR);
    stor.tmp2 = 9;
    Particle pipe = Part(PT_PIPE);
    // With the last argument true the source is read as a storage: type from tmp and life from
    // tmp2. It is emptied by clearing tmp, not ctype.
    Element_PIPE::MoveStoredParticle(&stor, &pipe, true);
    EXPECT_EQ(stor.tmp, 0);
    EXPECT_EQ(pipe.ctype, PT_WATR);
    EXPECT_EQ(pipe.tmp2, 9);

    for (int wild : {0x1FF, 0x200, PT_NUM - 1})
    {
        Particle source = Part(PT_PIPE, wild);
        source.pavg[0] = std::nanf("");
        Particle slot{};
        // A failed release still clears the source, so the pipe is not blocked by a particle that
        // cannot exist, and leaves the target slot untouched.
        EXPECT_FALSE(Element_PIPE::ReleaseStoredParticle(sim.get(), &source, &slot, false)) << wild;
        EXPECT_EQ(slot.type, 0);
        EXPECT_EQ(source.ctype, 0);
    }
    Particle nan = Part(PT_PIPE, PT_SAND);
    // The stored tmp is in pavg[0] and ctype in pavg[1]. On release NaN becomes 0, and 1e20 is
    // held at the largest int, 2147483647.
    nan.pavg[0] = std::nanf("");
    nan.pavg[1] = 1e20f;
    Particle out{};
    EXPECT_TRUE(Element_PIPE::ReleaseStoredParticle(sim.get(), &nan, &out, false));
    EXPECT_EQ(out.tmp, 0);
    EXPECT_EQ(out.ctype, 2147483647);
}

TEST_F(PipeTest, StoredTypeOfADisabledElementIsDroppedAtTheUpdate)
{
    const int i = ColouredPipe(field, 100, 100);
    Simulation &sim = field.Sim();
    sim.parts[i].ctype = 0x1FF;
    RunUpdate(field, i);
    EXPECT_EQ(sim.parts[i].ctype, 0);
    sim.parts[i].ctype = PT_SAND;
    // Sand is a valid content until it is disabled here, after it was stored, so the update has to
    // check the type again.
    sim.elements[PT_SAND].Enabled = 0;
    RunUpdate(field, i);
    EXPECT_EQ(sim.parts[i].ctype, 0);
}

TEST_F(PipeTest, UnopenedBlobStaysBrickedAndWaiting)
{
    Line(100, 104, 100);
    field.Step(300);
    // Five cells with a shell two pixels thick fill 9 x 5 = 45 pixels, of which 40 are brick.
    EXPECT_EQ(field.CountIn(PT_BRCK, 98, 98, 106, 102), 9 * 5 - 5);
    for (int x = 100; x <= 104; x++)
    {
        EXPECT_EQ(field.TmpAt(x, 100) & CodeMask, 0);
        // The waiting state is bit 0x20000 with no colour code and a life of 0. The 300 extra
        // frames are far more than the 49 that an exit takes, so no countdown has begun.
        EXPECT_TRUE(field.TmpAt(x, 100) & 0x20000);
        EXPECT_EQ(field.LifeAt(x, 100), 0);
    }
}

// Erasing a brick starts the exit countdown of the cell beside it: it is the exit 48 frames later
// (life 50 to 2), and the colour spreads one ring every three frames.
TEST_F(PipeTest, ErasedBrickMakesTheCellBesideItTheExit)
{
    Line(100, 104, 100);
    Erase(105, 100, 105, 100);
    const int frames = field.StepUntil(100, [&] { return field.TmpAt(104, 100) & CodeMask; });
    EXPECT_EQ(frames, 49); // one frame to find the hole, then the countdown
    EXPECT_EQ(field.TmpAt(104, 100) & CodeMask, 0x40000);
    EXPECT_EQ(field.TmpAt(103, 100) & CodeMask, 0);
    field.Step(3);
    // Going inwards, each cell takes the code that precedes its neighbour's: 0x40000 at x = 104,
    // then 0xC0000, 0x80000, 0x40000, and 0xC0000 again at x = 100. Four rings at three frames
    // each make the 12 frames stepped.
    EXPECT_EQ(field.TmpAt(103, 100) & CodeMask, 0xC0000);
    field.Step(3);
    EXPECT_EQ(field.TmpAt(102, 100) & CodeMask, 0x80000);
    field.Step(6);
    EXPECT_EQ(field.TmpAt(100, 100) & CodeMask, 0xC0000);
}

// An empty pixel behind a solid wall, or an unpowered electric wall, is no way out.
TEST(PipeExit, WallsThatCloseTheWay)
{
    struct Case
    {
        int wall;
        bool exit;
    } cases[] = {{0, true}, {WL_WALL, false}, {WL_EWALL, false}, {WL_CNDTW, false}, {WL_AIR, false}, {WL_FAN, true}};
    for (const Case &c : cases)
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        field.Put(103, 101, PT_PIPE);
        field.Step(60);
        sim.DeletePartAt(104, 101);
        // The wall goes over the hole only after the brick has been deleted. The 60 frames that
        // follow cover the 49 that an exit needs, so a missing code means that the way was
        // refused.
        sim.wallMap[101 / CELL][104 / CELL] = (unsigned char)c.wall;
        field.Step(60);
        EXPECT_EQ((field.TmpAt(103, 101) & CodeMask) != 0, c.exit) << "wall " << c.wall;
    }
}

TEST_F(PipeTest, TakesInSolidsOnlyFromAPipe)
{
    Simulation &sim = field.Sim();
    const int pipe = ColouredPipe(field, 100, 100);
    const int plain = field.Put(101, 100, PT_DMND);
    const auto takeIn = [&] {
        // Taking in is a matter of chance, so the update gets 40 tries. The 8 is what lets the
        // pipe act; with 0 in its place it does nothing, as the next test shows.
        for (int k = 0; k < 40 && !(sim.parts[pipe].ctype & PMAPMASK); k++)
            Element_PIPE::Update(&sim, pipe, 100, 100, 7, 8, sim.parts, sim.pmap);
        return sim.parts[pipe].ctype;
    };
    EXPECT_EQ(takeIn(), 0);
    // 1000 is the value that ReleaseStoredParticle leaves in the tmp2 of a solid. Without it the
    // same diamond was refused in all 40 tries.
    sim.parts[plain].tmp2 = 1000;
    EXPECT_EQ(takeIn(), PT_DMND);
    EXPECT_EQ(sim.parts[plain].type, 0);
}

TEST_F(PipeTest, NeitherEmitsNorTakesInAmongItsOwnKind)
{
    Simulation &sim = field.Sim();
    const int pipe = ColouredPipe(field, 100, 100);
    field.Put(101, 100, PT_SAND);
    const auto before = GeneratorState(sim);
    for (int k = 0; k < 40; k++)
        Element_PIPE::Update(&sim, pipe, 100, 100, 7, 0, sim.parts, sim.pmap);
    EXPECT_EQ(sim.parts[pipe].ctype, 0);
    // An unchanged generator shows that the update made no random draw, so it did not even try a
    // neighbour.
    EXPECT_EQ(GeneratorState(sim), before);
}

TEST_F(PipeTest, TakesTheContentOfAStorage)
{
    Simulation &sim = field.Sim();
    const int pipe = ColouredPipe(field, 100, 100);
    const int stor = field.Put(101, 100, Glyph(PT_STOR).Tmp(PT_WATR).Tmp2(33));
    for (int k = 0; k < 60 && !(sim.parts[pipe].ctype & PMAPMASK); k++)
        Element_PIPE::Update(&sim, pipe, 100, 100, 7, 8, sim.parts, sim.pmap);
    EXPECT_EQ(sim.parts[pipe].ctype, PT_WATR);
    // The stored life comes from the storage's tmp2.
    EXPECT_EQ(sim.parts[pipe].tmp2, 33);
    EXPECT_EQ(sim.parts[stor].tmp, 0);
}

TEST_F(PipeTest, PassesItsStoreIntoAPortal)
{
    Simulation &sim = field.Sim();
    // Portals on all eight sides, so that a single update finds one whichever direction it tries.
    // Their tmp of 5 is the channel looked up below.
    field.Draw(99, 99, {"RRR", "R R", "RRR"}, {{'R', Glyph(PT_PRTI).Tmp(5)}});
    const int pipe = ColouredPipe(field, 100, 100);
    Particle grain = Sand(12);
    Element_PIPE::StoreParticle(&grain, &sim.parts[pipe]);
    Element_PIPE::Update(&sim, pipe, 100, 100, 0, 8, sim.parts, sim.pmap);
    EXPECT_EQ(sim.parts[pipe].ctype, 0);
    const auto *channel = sim.Internals().portalParticles.Peek(5);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ((*channel)[0][0].type, PT_SAND);
    EXPECT_EQ((*channel)[0][0].life, 12);
    // The next slot stays empty: the grain was handed over once.
    EXPECT_EQ((*channel)[0][1].type, 0);
}

// Powered pipes: the spark of an NSCN switches the whole pipe off (it keeps what it holds), the spark of
// a PSCN on again; the bricks around show the state.
TEST_F(PipeTest, PoweredPipeStopsAndStartsWhenSparked)
{
    Line(100, 119, 100, PT_PPIP);
    Erase(120, 98, 121, 102);
    ASSERT_GT(field.StepUntil(200, [&] { return Generated(100, 119, 100); }), 0);
    for (int x = 115; x <= 150; x++)
        for (int y = 140; y <= 143; y++)
            field.Put(x, y, PT_DMND);
    // A brick beside a running powered pipe shows a tmp of 1, and 0 once the pipe is stopped.
    EXPECT_EQ(field.TmpAt(105, 98), 1);
    // Two bricks touching the pipe make room for the conductors that will switch it.
    Erase(105, 99, 105, 99);
    Erase(110, 99, 110, 99);
    field.Put(105, 99, PT_NSCN);
    field.Put(110, 99, PT_PSCN);

    Spark(field, 105, 99);
    // Bit 0x2000000 of tmp marks a stopped cell. One more frame after the first cell shows it, all
    // twenty must have it.
    ASSERT_GT(field.StepUntil(10, [&] { return field.TmpAt(100, 100) & 0x2000000; }), 0);
    field.Step(1);
    for (int x = 100; x <= 119; x++)
        EXPECT_TRUE(field.TmpAt(x, 100) & 0x2000000) << x;
    EXPECT_EQ(field.TmpAt(105, 98), 0);
    EXPECT_EQ(field.TmpAt(99, 101), 0);

    for (int x = 100; x <= 103; x++)
    {
        Particle grain = Sand();
        // Storing leaves the pipe's tmp alone, so the cell stays stopped and coloured. The grains
        // are put in by hand because a stopped pipe would not move any here.
        Element_PIPE::StoreParticle(&grain, field.PartAt(x, 100));
    }
    field.Step(30);
    // After 30 frames the four grains are still in the cells where they were put, and none has
    // moved on or left.
    EXPECT_EQ(Stored(100, 103, 100), 4);
    EXPECT_EQ(Stored(104, 119, 100), 0);
    EXPECT_EQ(field.Count(PT_SAND), 0);

    Spark(field, 110, 99);
    ASSERT_GT(field.StepUntil(10, [&] { return !(field.TmpAt(100, 100) & 0x2000000); }), 0);
    EXPECT_EQ(field.TmpAt(105, 98), 1);
    EXPECT_GT(field.StepUntil(200, [&] { return Stored(100, 119, 100) == 0 && field.Count(PT_SAND) == 4; }), 0);
}

TEST_F(PipeTest, ReversingAnUngeneratedPoweredPipeGivesTheMiddleCode)
{
    // 0x4000000 asks for a reversal. The update clears it and sets 0x1000000, and a cell without a
    // code gets 0x80000.
    const int i = field.Put(100, 100, Glyph(PT_PPIP).Tmp(0x4000000).Life(40));
    RunUpdate(field, i);
    EXPECT_EQ(field.Sim().parts[i].tmp, 0x80000 | 0x1000000);
    // A single-file cell swaps its forward and backward directions.
    const int j = field.Put(110, 100, Glyph(PT_PPIP).Tmp(0x4000000 | 0x40000 | 0x100 | 0x200 | 5 << 10).Life(0));
    RunUpdate(field, j);
    EXPECT_EQ(field.Sim().parts[j].tmp, 0xC0000 | 0x1000000 | 0x100 | 0x2000 | 5 << 14);
}
