// The electromagnetic pulse and the four clones.
#include <cmath>
#include <limits>
#include "core/RandomGenerator.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_EMP.h"

namespace
{
// Drives the pulse and the clones on small drawn fields and looks at the particles left behind.
// The pulse tests call Element_EMP::Discharge directly with a trigger count; the clone tests use
// RunUpdate for a single update or field.Step where motion and countdowns matter. Outcomes that
// hang on chance are handled in three ways: so many triggers that they are practically certain, a
// tolerance band around a binomial mean, or repeating until the event occurs. Each test builds its
// own field, so no state passes between them.
constexpr int Lots = 100000; // triggers enough to make every chance and heat draw all but certain

// The eight neighbours of (x, y), column by column.
std::vector<Point> Around(int x, int y)
{
    std::vector<Point> out;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (dx || dy)
                out.push_back({x + dx, y + dy});
    return out;
}

int PhotonsAround(FieldArt &field, int x, int y)
{
    int n = 0;
    for (Point p : Around(x, y))
        n += field.TypeAt(p.x, p.y) == PT_PHOT;
    return n;
}

// Within k standard deviations of the binomial mean of n trials of probability p.
void ExpectBinomial(int count, int n, double p, const char *what)
{
    // The tolerance is four standard deviations plus one. The extra one keeps the band open when
    // the deviation shrinks to zero, as it does with no trials or a probability of 0 or 1.
    const double mean = n * p, sd = std::sqrt(n * p * (1.0 - p));
    EXPECT_NEAR(count, mean, 4.0 * sd + 1.0) << what << ": " << count << " of " << n;
}
}

// Sources far enough apart that their squares do not overlap: each metal cell is struck once.
struct SourceLattice
{
    // 25 by 16 gives 400 sources; each has the 24 other cells of its 5 x 5 square in metal, 9600
    // in total.
    static constexpr int Columns = 25, Rows = 16, Sources = Columns * Rows, Metal = 24 * Sources;
    // Particle indices, not positions. A struck source keeps its index when its type changes, so
    // the test can look it up afterwards.
    std::vector<int> sources;

    explicit SourceLattice(FieldArt &field)
    {
        for (int a = 0; a < Columns; a++)
            for (int b = 0; b < Rows; b++)
            {
                // A pitch of 6 for squares 5 wide leaves one empty column or row between
                // neighbours, so a source reaching two pixels never touches another's metal.
                const int x = 20 + 6 * a, y = 20 + 6 * b;
                for (int dx = -2; dx <= 2; dx++)
                    for (int dy = -2; dy <= 2; dy++)
                        if (dx || dy)
                            field.Put(x + dx, y + dy, PT_METL);
                // The two spark materials alternate like a chessboard, 200 sources of each; the
                // test expects the same chances from both.
                sources.push_back(field.Put(x, y, Glyph(PT_SPRK).Ctype((a + b) % 2 ? PT_PSCN : PT_NSCN)));
            }
    }
};

TEST_F(FieldArtTest, DischargeBreaksAGridInTheProportionsOfItsChances)
{
    SourceLattice lattice(field);
    Simulation &sim = field.Sim();
    // Few enough triggers that the chances stay well away from certainty; with Lots nearly
    // everything would break and the proportions could not be measured.
    const int n = 40;
    Element_EMP::Discharge(&sim, n);
    ExpectFieldConsistent(sim);

    int brec = 0, ntct = 0, hotSources = 0;
    for (int i : lattice.sources)
    {
        brec += sim.parts[i].type == PT_BREC;
        ntct += sim.parts[i].type == PT_NTCT;
        hotSources += sim.parts[i].temp > 1000.0f;
    }
    // The chance of at least one hit in k tries, as one minus the chance of none. For 40 triggers
    // at 1 in 48 that is about 0.57, or some 228 of the 400 sources.
    auto chanceOfAny = [](int k, double p) { return 1.0 - std::pow(1.0 - p, k); };
    ExpectBinomial(brec + ntct, SourceLattice::Sources, chanceOfAny(n, 1.0 / 48), "broken sources");
    // The trials here are the sources that did break, so this ratio is tested separately from how
    // many broke.
    ExpectBinomial(brec, brec + ntct, 0.4, "of them BREC");
    ExpectBinomial(hotSources, SourceLattice::Sources, chanceOfAny(n, 0.01), "heated sources");

    const int bmtl = field.Count(PT_BMTL), brmt = field.Count(PT_BRMT);
    // Broken metal counts as weakened too, since it passed through that state. The expected share
    // is about 0.125, some 1200 of 9600 cells.
    ExpectBinomial(bmtl + brmt, SourceLattice::Metal, chanceOfAny(n, 1.0 / 300), "weakened metal");
    // A cell weakened at a random trigger has on average half of them left in which to break,
    // hence n / 2. That gives about 0.118 of the weakened cells.
    ExpectBinomial(brmt, bmtl + brmt, chanceOfAny(n / 2, 0.00625), "of it broken");
    // Breaking adds 1000 K; only the heat draw adds 3000 K steps.
    int hotMetal = 0;
    // lastActiveIndex is itself a valid index, so the bound is inclusive. Free slots in between
    // drop out through the type test.
    for (int i = 0; i <= sim.lastActiveIndex; i++)
    {
        const int t = sim.parts[i].type;
        // The limit of 2000 lies between the 1000 K that breaking adds and the 3000 K of one heat
        // step, so a cell that merely broke is not counted.
        hotMetal += (t == PT_METL || t == PT_BMTL || t == PT_BRMT) && sim.parts[i].temp > 2000.0f;
    }
    ExpectBinomial(hotMetal, SourceLattice::Metal, chanceOfAny(n, 1.0 / 280), "heated metal");
    // Metal may only change form: the three kinds together must still add up to the cells placed.
    EXPECT_EQ(field.Count(PT_METL) + bmtl + brmt, SourceLattice::Metal);
}

TEST_F(FieldArtTest, SingleTriggerWeakensMetalButNeverBreaksIt)
{
    SourceLattice lattice(field);
    Element_EMP::Discharge(&field.Sim(), 1);
    // About 32 of the 9600 cells are expected to weaken, so finding none is practically
    // impossible.
    EXPECT_GT(field.Count(PT_BMTL), 0);
    // An exact zero, not a statistical bound: a single trigger must not carry a cell through both
    // stages.
    EXPECT_EQ(field.Count(PT_BRMT), 0);
}

TEST(Emp, WhatASourceDoesToEachKindAroundIt)
{
    struct Case
    {
        int sparkCtype;
        // Chooses the branch of expectations below: the two electronic sources also damage
        // themselves, plain metal and the WIFI.
        bool electronic;
    } cases[] = {{PT_PSCN, true}, {PT_INST, true}, {PT_WATR, false}, {PT_METL, false}};
    for (const Case &c : cases)
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        // The space in the middle of the second row, at (101, 101), is left free for the source.
        field.Draw(100, 100, {"MBW", "D A", "S  "},
                   {{'M', PT_METL}, {'B', PT_BMTL}, {'W', PT_WIFI}, {'D', PT_DLAY}, {'A', PT_ARAY}, {'S', PT_SWCH}});
        const int src = PutSpark(field, 101, 101, c.sparkCtype, 3);
        // Read before the discharge, because the expected heating is relative to it.
        const float metlTemp = field.TempAt(100, 100);
        Element_EMP::Discharge(&sim, Lots);
        ExpectFieldConsistent(sim);
        SCOPED_TRACE(c.sparkCtype);

        // A replaced particle starts from the BREC record's own temperature, not from that of the
        // particle it replaced.
        const float brec = sim.elements[PT_BREC].Temperature;
        if (c.electronic)
        {
            // Which of the two it becomes is a random draw, so either is accepted.
            EXPECT_TRUE(sim.parts[src].type == PT_BREC || sim.parts[src].type == PT_NTCT);
            EXPECT_EQ(field.TypeAt(100, 100), PT_BRMT); // weakened, then broken in the same visit
            // 1000 K from breaking and 30000 K from the heat draw, which is ten steps of 3000 K.
            EXPECT_FLOAT_EQ(field.TempAt(100, 100), metlTemp + 31000.0f);
            EXPECT_EQ(field.TypeAt(101, 100), PT_BRMT);
            EXPECT_EQ(field.TypeAt(102, 100), PT_BREC); // a WIFI's slot holds a new BREC
            EXPECT_FLOAT_EQ(field.TempAt(102, 100), brec + 1000.0f);
        }
        else
        {
            EXPECT_EQ(sim.parts[src].type, PT_SPRK);
            EXPECT_EQ(field.TypeAt(100, 100), PT_METL);
            EXPECT_FLOAT_EQ(field.TempAt(100, 100), metlTemp);
            // Already weakened metal stays whole as well when the source is not electronic.
            EXPECT_EQ(field.TypeAt(101, 100), PT_BMTL);
            EXPECT_EQ(field.TypeAt(102, 100), PT_WIFI);
        }
        // For any source: a delay gets a random whole delay, an emitter and a switch break.
        const float delay = field.TempAt(100, 101) - 273.15f;
        // A delay element stores its delay as degrees Celsius in its temperature, so 273.15 is
        // taken off before the range is checked.
        EXPECT_GE(delay, 0.0f);
        EXPECT_LE(delay, 255.0f);
        EXPECT_EQ(field.TypeAt(102, 101), PT_BREC);
        EXPECT_FLOAT_EQ(field.TempAt(102, 101), brec + 1000.0f);
        EXPECT_EQ(field.TypeAt(100, 102), PT_BREC);
        // The switch is heated from its own default temperature, whereas the emitter above starts
        // again from that of BREC.
        EXPECT_FLOAT_EQ(field.TempAt(100, 102), sim.elements[PT_SWCH].Temperature + 20000.0f);
    }
}

TEST(Emp, OnlySwitchesBetweenStatesAndLiveWiresAreSources)
{
    struct Case
    {
        int type, life, ctype;
        // For a switch, life 0 and 10 are the steady states and 5 and 12 are not; for a wire,
        // ctype has to be positive.
        bool source;
    } cases[] = {{PT_SWCH, 0, 0, false},  {PT_SWCH, 10, 0, false}, {PT_SWCH, 5, 0, true}, {PT_SWCH, 12, 0, true},
                 {PT_WIRE, 0, 0, false},  {PT_WIRE, 0, 1, true},   {PT_WIRE, 0, -3, false}};
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Put(100, 100, Glyph(c.type).Life(c.life).Ctype(c.ctype));
        // The far corner of the source's 5 x 5 square, so this also checks the full reach.
        field.Put(102, 102, PT_METL);
        Element_EMP::Discharge(&field.Sim(), Lots);
        EXPECT_EQ(field.TypeAt(102, 102), c.source ? PT_BRMT : PT_METL) << c.type << " life " << c.life;
        // An electronic source heats and breaks itself too.
        EXPECT_EQ(field.TypeAt(100, 100) != c.type, c.source) << c.type << " life " << c.life;
    }
}

TEST_F(FieldArtTest, HeatSaturatesAndANonPositiveCountDoesNothing)
{
    field.Draw(100, 100, {"MMM", "M M", "MMM"}, {{'M', PT_METL}});
    for (int k = 0; k < 5; k++)
        PutSpark(field, 105 + k, 101, PT_PSCN, 3); // overlapping squares
    // Within reach of the sparks at x 105 to 108, so several squares add heat to the same cell.
    field.Put(106, 103, Glyph(PT_METL).Temp(90000.0f));
    PutSpark(field, 101, 101, PT_NSCN, 3);
    // An unchanged generator state shows that the rejected counts return before drawing a random
    // number; the smallest int also covers a count that cannot be negated.
    const uint64_t before = field.Sim().rng.s0;
    for (int n : {0, -7, std::numeric_limits<int>::min()})
        Element_EMP::Discharge(&field.Sim(), n);
    EXPECT_EQ(field.Sim().rng.s0, before);
    // Eight cells of the ring and the single hot one.
    EXPECT_EQ(field.Count(PT_METL), 9);

    Element_EMP::Discharge(&field.Sim(), Lots);
    // One source's 31000 K would already take 90000 past the limit, so the temperature must stop
    // there.
    EXPECT_FLOAT_EQ(field.TempAt(106, 103), 99999.0f);
}

// ---- Clones ------------------------------------------------------------------------------------------

TEST_F(FieldArtTest, PoweredPhotonCloneEmitsEveryFrameUntilSwitchedOff)
{
    const int x = 200, y = 200;
    field.Put(x, y, Glyph(PT_PCLN).Ctype(PT_PHOT));
    PutSpark(field, x - 2, y - 1, PT_PSCN, 3); // off the eight rays

    field.Step(1);
    // Life 10 is the on state of a powered clone; lower values count down to off.
    EXPECT_EQ(field.LifeAt(x, y), 10);
    // Eight photons leave in the eight directions.
    for (Point p : Around(x, y))
    {
        const Particle &ph = field.Part(p.x, p.y);
        EXPECT_EQ(ph.type, PT_PHOT);
        // Speed is 3 along each axis, so a diagonal photon has 3 in both components.
        EXPECT_FLOAT_EQ(ph.vx, 3.0f * float(p.x - x));
        EXPECT_FLOAT_EQ(ph.vy, 3.0f * float(p.y - y));
    }
    for (int k = 2; k <= 6; k++)
    {
        field.Step(1);
        // Photons of earlier frames have moved on by three pixels, so the eight counted here are
        // this frame's.
        EXPECT_EQ(PhotonsAround(field, x, y), 8) << "frame " << k;
        EXPECT_EQ(field.Count(PT_PHOT), 8 * k);
    }

    PutSpark(field, x + 2, y + 1, PT_NSCN, 3); // off the rays too
    field.Step(1);
    EXPECT_EQ(field.LifeAt(x, y), 9);
    const int made = field.Count(PT_PHOT);
    // Six emitting frames of eight photons; the frame that switches the clone off adds none.
    EXPECT_EQ(made, 48);
    field.Step(5);
    EXPECT_EQ(PhotonsAround(field, x, y), 0);
    EXPECT_EQ(field.Count(PT_PHOT), made);
    EXPECT_LT(field.LifeAt(x, y), 10);
}

TEST(Clone, LearnsWhatTouchesIt)
{
    struct Case
    {
        const char *what;
        int clone;
        // Spaces are empty pixels, so the position of a letter decides when the scan meets it.
        std::vector<std::string> art; // the clone is the 'C' in the middle
        // 0 means the clone has learnt nothing and stays unset.
        int learnt;
    } cases[] = {
        {"the last in column order", PT_CLNE, {"W  ", " C ", "  S"}, PT_SAND},
        {"never another clone", PT_CLNE, {"B  ", " C ", "  P"}, 0},
        {"a switching spark", PT_CLNE, {"N  ", " C ", "   "}, PT_NSCN},
        {"not by a powered clone", PT_PCLN, {"N  ", " C ", "  Q"}, 0},
        {"not by a powered breakable", PT_PBCN, {"W  ", " C ", "  N"}, PT_WATR},
        {"by a breakable", PT_BCLN, {"   ", " C ", "  W"}, PT_WATR},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Draw(100, 100, c.art,
                   {{'C', c.clone}, {'W', PT_WATR}, {'S', PT_SAND}, {'B', PT_BCLN}, {'P', PT_PBCN}, {'N', PT_NSCN},
                    {'Q', PT_PSCN}});
        // A single update is enough, since learning happens within it.
        RunUpdate(field, field.IndexAt(101, 101));
        EXPECT_EQ(field.CtypeAt(101, 101), c.learnt) << c.what;
    }
}

TEST_F(FieldArtTest, CloneLearnsOneFrameAndCopiesFromTheNext)
{
    field.Draw(100, 100, {"CW"}, {{'C', PT_CLNE}, {'W', PT_WATR}});
    const int clone = field.IndexAt(100, 100);
    RunUpdate(field, clone);
    EXPECT_EQ(field.CtypeAt(100, 100), PT_WATR);
    // The learning update makes no copy: the one water particle is still the drawn one.
    EXPECT_EQ(field.Count(PT_WATR), 1);
    int made = 0;
    for (int k = 0; k < 30; k++)
    {
        RunUpdate(field, clone);
        made = field.Count(PT_WATR) - 1;
    }
    EXPECT_GT(made, 1); // each try picks one of the nine cells, some of them taken
    ExpectFieldConsistent(field.Sim());

    // A photon over the clone's own pixel is learnt.
    FieldArt second;
    const int c2 = second.Put(100, 100, PT_CLNE);
    // A photon lives in its own map, so it can share the pixel with the clone instead of being
    // refused.
    second.Put(100, 100, PT_PHOT);
    RunUpdate(second, c2);
    EXPECT_EQ(second.CtypeAt(100, 100), PT_PHOT);
}

TEST(Clone, WildCtypesAreTreatedAsUnset)
{
    struct Case
    {
        const char *what;
        int ctype, tmp;
    } cases[] = {{"negative", -5, 0},       {"past the table", PT_NUM, 0}, {"far past", 1 << 30, 0},
                 {"disabled", PT_WATR, 0}, {"LIFE without rule", PT_LIFE, 30}, {"LIFE below rules", PT_LIFE, -2}};
    for (int clone : {PT_CLNE, PT_BCLN, PT_PCLN, PT_PBCN})
        for (const Case &c : cases)
        {
            FieldArt field;
            // Matters to the row whose ctype is water; the other rows never refer to it. The
            // change stays in this field's own element table.
            field.Sim().elements[PT_WATR].Enabled = 0;
            // Life 10 switches the powered clones on and does not disturb the others, so one setup
            // serves the four kinds.
            const int i = field.Put(100, 100, Glyph(clone).Ctype(c.ctype).Tmp(c.tmp).Life(10));
            field.Put(101, 100, PT_SAND);
            RunUpdate(field, i);
            ExpectFieldConsistent(field.Sim());
            // Learning the sand proves that the old ctype counted as unset, since a clone with a
            // valid one would have kept it.
            EXPECT_EQ(field.CtypeAt(100, 100), PT_SAND) << c.what << " in " << clone;
        }
}

TEST(Clone, LavaCloneKeepsItsMaterialOnlyWhenItMeltsToLava)
{
    struct Case
    {
        // tmp is the material the lava should remember, transition is forced into the stone
        // record, and copyCtype is what the copy must carry, with 0 for none.
        int tmp, transition, copyCtype;
    } cases[] = {{PT_STNE, PT_LAVA, PT_STNE}, {PT_STNE, -1, 0}, {9999, PT_LAVA, 0}, {-1, PT_LAVA, 0}};
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Sim().elements[PT_STNE].HighTemperatureTransition = c.transition;
        const int i = f.Put(100, 100, Glyph(PT_CLNE).Ctype(PT_LAVA).Tmp(c.tmp));
        // Copying succeeds by chance, so it is retried; stopping at the first lava particle is
        // what makes the count of exactly one below hold.
        for (int k = 0; k < 100 && f.Count(PT_LAVA) == 0; k++)
            RunUpdate(f, i);
        EXPECT_EQ(f.Count(PT_LAVA), 1);
        for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        {
            if (f.Sim().parts[k].type == PT_LAVA)
            {
                EXPECT_EQ(f.Sim().parts[k].ctype, c.copyCtype) << "tmp " << c.tmp;
            }
        }
    }
}

TEST_F(FieldArtTest, LightningCloneStrikesAboutOnceEveryThirtyFrames)
{
    const int i = field.Put(100, 100, Glyph(PT_CLNE).Ctype(PT_LIGH));
    int bolts = 0;
    // At 8 in 270 per update about 44 bolts are expected, and the band accepts 18 to 71.
    const int tries = 1500;
    for (int k = 0; k < tries; k++)
    {
        RunUpdate(field, i);
        for (int j = 0; j <= field.Sim().lastActiveIndex; j++)
            if (field.Sim().parts[j].type == PT_LIGH)
            {
                bolts++;
                // Removed at once, so that a bolt is counted a single time and does not occupy a
                // cell in later tries.
                field.Sim().KillPart(j);
            }
    }
    // The draw (0, 0) aims at the clone itself and makes nothing: 8 of 9 chances of 1 in 30.
    ExpectBinomial(bolts, tries, 8.0 / 9.0 / 30.0, "bolts");
}

TEST_F(FieldArtTest, LifeClonesMakeCellsOfTheirRule)
{
    const int clne = field.Put(100, 100, Glyph(PT_CLNE).Ctype(PT_LIFE).Tmp(3));
    const int pcln = field.Put(200, 100, Glyph(PT_PCLN).Ctype(PT_LIFE).Tmp(3).Life(10));
    const int pbcn = field.Put(300, 100, Glyph(PT_PBCN).Ctype(PT_LIFE).Tmp(77).Life(10));
    // The plain clone tries one random cell per update and can miss, so it repeats; the powered
    // ones below need a single update for the whole block.
    while (field.CountIn(PT_LIFE, 99, 99, 101, 101) == 0)
        RunUpdate(field, clne);
    RunUpdate(field, pcln);
    RunUpdate(field, pbcn);
    EXPECT_EQ(field.CountIn(PT_LIFE, 199, 99, 201, 101), 8); // the whole block, the clone's own pixel aside
    for (Point p : Around(200, 100))
        EXPECT_EQ(field.CtypeAt(p.x, p.y), 3);
    // The clone's own ctype still says LIFE; the rule number appears in the cells it makes.
    EXPECT_EQ(field.CtypeAt(100, 100), PT_LIFE);
    // A breakable powered clone makes cells whatever its rule; the creation refuses the rule number.
    EXPECT_EQ(field.CountIn(PT_LIFE, 299, 99, 301, 101), 8);
    EXPECT_EQ(field.CtypeAt(301, 101), 0);
}

TEST(Clone, BreakableCloneBreaksOnlyAbovePressureFourAndDriftsAway)
{
    // 4.0 is the limit itself and must not break the clone; 4.01 is just above it.
    for (float pressure : {4.0f, 4.01f})
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        const int i = field.Put(100, 100, Glyph(PT_BCLN).Ctype(PT_DMND));
        sim.pressure[100 / CELL][100 / CELL] = pressure;
        sim.velocityX[100 / CELL][100 / CELL] = 2.0f;
        RunUpdate(field, i);
        const Particle &p = sim.parts[i];
        if (pressure <= 4.0f)
        {
            EXPECT_EQ(p.life, 0);
            EXPECT_EQ(p.vx, 0.0f);
            continue;
        }
        EXPECT_GE(p.life, 80);
        EXPECT_LE(p.life, 119);
        // A tenth of the air speed of 2.0 set above.
        EXPECT_FLOAT_EQ(p.vx, 0.2f);
        // In whole frames it drifts with the air and keeps cloning until the countdown removes it.
        sim.velocityX[100 / CELL][100 / CELL] = 2.0f;
        field.Step(20);
        EXPECT_GT(sim.parts[i].x, 100.2f);
        const int lived = field.StepUntil(130, [&] { return field.Count(PT_BCLN) == 0; });
        // The 20 frames already stepped count towards the lifetime, so the total is held to the
        // range the countdown was drawn from.
        EXPECT_GE(lived + 20, 80);
        EXPECT_LE(lived + 20, 119);
        EXPECT_GT(field.Count(PT_DMND), 3);
    }
}

TEST(Clone, PoweredCloneStates)
{
    // One PCLN turn next to a neighbour: the own life after it.
    struct Case
    {
        const char *what;
        // 10 is on, 0 is off, and the values between are the way from on to off.
        int own;
        int neighbourType, neighbourCtype, neighbourLife;
        // Switching off and the first count fall in the same update, so an on clone next to an
        // NSCN spark ends at 9, not 10.
        int after;
    } cases[] = {
        {"PSCN spark switches on", 0, PT_SPRK, PT_PSCN, 3, 10},
        {"NSCN spark switches off", 10, PT_SPRK, PT_NSCN, 1, 9},
        {"resting spark does nothing", 0, PT_SPRK, PT_PSCN, 4, 0},
        {"on neighbour switches on", 0, PT_PCLN, 0, 10, 10},
        {"switching-off neighbour spreads", 10, PT_PCLN, 0, 5, 9},
        {"counts down", 6, PT_PCLN, 0, 0, 5},
        {"stays on", 10, PT_PCLN, 0, 0, 10},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int i = field.Put(100, 100, Glyph(PT_PCLN).Life(c.own));
        if (c.neighbourType == PT_SPRK)
            PutSpark(field, 102, 98, c.neighbourCtype, c.neighbourLife);
        else
            field.Put(102, 98, Glyph(c.neighbourType).Life(c.neighbourLife));
        RunUpdate(field, i);
        EXPECT_EQ(field.LifeAt(100, 100), c.after) << c.what;
    }
}

TEST_F(FieldArtTest, PoweredBreakableCloneSwitchesItsNeighboursAndStops)
{
    field.Draw(100, 100, {"AB"}, {{'A', Glyph(PT_PBCN).Ctype(PT_DMND)}, {'B', Glyph(PT_PBCN).Ctype(PT_DMND)}});
    // Within two pixels of both clones. Copies land in rows 99 to 101, so row 102 stays free for
    // the second spark.
    PutSpark(field, 101, 102, PT_PSCN, 3);
    field.Step(1);
    // The spark switches both on; an on clone also switches its off neighbours on.
    EXPECT_EQ(field.LifeAt(100, 100), 10);
    EXPECT_EQ(field.LifeAt(101, 100), 10);
    field.Step(3);
    const int made = field.Count(PT_DMND);
    EXPECT_GT(made, 0);

    PutSpark(field, 99, 102, PT_NSCN, 3);
    field.Step(1);
    EXPECT_EQ(field.LifeAt(100, 100), 9);
    EXPECT_EQ(field.LifeAt(101, 100), 9);
    // Taken after the switching frame, so it includes whatever was made up to then; the count must
    // not grow from here.
    const int atOff = field.Count(PT_DMND);
    // Longer than the nine counts that are left, so the clones have certainly reached 0.
    field.Step(12);
    EXPECT_EQ(field.LifeAt(100, 100), 0);
    EXPECT_EQ(field.Count(PT_DMND), atOff);
}

TEST(Clone, PoweredBreakableCloneIsRemovedOnTheLastUpdateOfItsCountdown)
{
    // A negative tmp2 must behave like 0, as a countdown that has not begun.
    for (int tmp2 : {0, -5})
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        const int i = field.Put(100, 100, Glyph(PT_PBCN).Tmp2(tmp2));
        sim.pressure[100 / CELL][100 / CELL] = 5.0f;
        // 0 reports that the particle is still there; the final update must return 1.
        EXPECT_EQ(RunUpdate(field, i), 0);
        const int countdown = sim.parts[i].tmp2 + 1; // the breaking update counted once
        ASSERT_GE(countdown, 80);
        ASSERT_LE(countdown, 119);
        // Starts at 1 for the breaking update. A countdown drawn as 100 leaves 99 in tmp2, and 99
        // more updates bring the total to 100.
        int updates = 1, result = 0;
        // The type test ends the loop as soon as the particle is gone; the cap, well above the
        // longest countdown of 119, keeps a clone that never goes from hanging the test.
        while (sim.parts[i].type == PT_PBCN && updates < 200)
        {
            result = RunUpdate(field, i);
            updates++;
        }
        EXPECT_EQ(updates, countdown);
        EXPECT_EQ(result, 1);
        ExpectFieldConsistent(sim);
    }
}
