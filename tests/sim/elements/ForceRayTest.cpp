// Particle rays, duplicator rays and the force emitters (ACEL, DCEL, RPEL, FRAY).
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

namespace
{
// A spark that the rays act on this turn: life 3.
Glyph ActingSpark(int conductor = PT_METL)
{
    return Glyph(PT_SPRK).Ctype(conductor).Life(3);
}
}

// ---- CRAY ---------------------------------------------------------------------------------------------

// Sparked once, a CRAY with tmp 3 lays exactly three WATR, and no more in later frames.
TEST_F(FieldArtTest, SparkedParticleRayWithTmp3LaysExactlyThreeWater)
{
    field.Draw(100, 200, {"DDDDDDDDDDDDDDDD", "sC              ", "DDDDDDDDDDDDDDDD"},
               {{'D', PT_DMND}, {'s', Glyph(PT_SPRK).Ctype(PT_METL)}, {'C', Glyph(PT_CRAY).Ctype(PT_WATR).Tmp(3)}});
    field.Step(10);
    EXPECT_EQ(field.Count(PT_WATR), 3);
    field.Step(20);
    EXPECT_EQ(field.Count(PT_WATR), 3);
}

// One beam to the right of a CRAY at (200, 200), cell by cell, for the spark kinds and what lies on the
// path: the row after the turn (W = the ray's WATR, F = filter, C = another CRAY, M = METL, D = DMND).
TEST(ParticleRay, BeamAlongItsPath)
{
    struct Case
    {
        const char *name;
        const char *path; // the cells right of the emitter
        int conductor, tmp, tmp2;
        const char *after;
    };
    const Case cases[] = {
        {"crosses filters and rays without counting them", " F C     ", PT_METL, 3, 0, "WFWCW    "},
        {"skips tmp2 cells first", "         ", PT_METL, 2, 3, "   WW    "},
        {"ordinary beam ends at a particle", "  M      ", PT_METL, 5, 0, "WWM      "},
        {"passing beam goes on after it", "  M      ", PT_INST, 5, 0, "WWMWWW   "},
        {"pushing beam tries every cell, filters too", " F M     ", PT_INWR, 3, 0, "WFWMW    "},
        {"destroying beam removes tmp particles", "MMM M    ", PT_PSCN, 3, 0, "    M    "},
        {"destroying beam crosses filters and ends at DMND", "MFMDM    ", PT_PSCN, 9, 0, " F DM    "},
    };
    const std::map<int, char> chars{{PT_WATR, 'W'}, {PT_FILT, 'F'}, {PT_CRAY, 'C'}, {PT_METL, 'M'}, {PT_DMND, 'D'}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        f.Draw(201, 200, {c.path}, {{'F', PT_FILT}, {'C', PT_CRAY}, {'M', PT_METL}, {'D', PT_DMND}});
        f.Put(199, 200, ActingSpark(c.conductor));
        const int cray = f.Put(200, 200, Glyph(PT_CRAY).Ctype(PT_WATR).Tmp(c.tmp).Tmp2(c.tmp2));
        EXPECT_EQ(RunUpdate(f, cray), 0);
        const int w = int(std::string(c.path).size());
        EXPECT_EQ(f.Picture(201, 200, 200 + w, 200, chars), std::string(c.after) + "\n");
        ExpectFieldConsistent(f.Sim());
    }
}

// With tmp 0 a beam lays up to 255 particles; each carries the emitter's temperature and its life.
TEST(ParticleRay, TmpZeroMeans255AndNewParticlesTakeTheEmittersFields)
{
    FieldArt f;
    f.Put(9, 200, ActingSpark());
    const int cray = f.Put(10, 200, Glyph(PT_CRAY).Ctype(PT_DMND).Temp(500.0f).Life(7));
    RunUpdate(f, cray);
    EXPECT_EQ(f.Count(PT_DMND), 255);
    EXPECT_EQ(f.TypeAt(265, 200), PT_DMND);
    EXPECT_EQ(f.TypeAt(266, 200), 0);
    EXPECT_FLOAT_EQ(f.TempAt(11, 200), 500.0f);
    EXPECT_EQ(f.LifeAt(11, 200), 7);
}

// Filters colour the beam: mode 0 gives its wavelength colour as an opaque decoration, a filter of another
// mode clears only a black decoration, and an opaque-black filter blackens the rest; every crossed filter
// lights up (life 4).
TEST(ParticleRay, FiltersDecorateTheBeam)
{
    FieldArt f;
    // Right of the emitter: W F(mode 0, reddish) W F(mode 1) W F(black) W F(mode 2) W
    f.Put(199, 200, ActingSpark());
    const int cray = f.Put(200, 200, Glyph(PT_CRAY).Ctype(PT_DMND).Tmp(5));
    const int red = f.Put(202, 200, Glyph(PT_FILT).Ctype(0x3FFC0000).Tmp(0));
    const int other = f.Put(204, 200, Glyph(PT_FILT).Tmp(1));
    const int black = f.Put(206, 200, Glyph(PT_FILT).Tmp(0));
    f.Sim().parts[black].dcolour = 0xFF000000;
    const int clearing = f.Put(208, 200, Glyph(PT_FILT).Tmp(2));
    RunUpdate(f, cray);
    const unsigned redColour = Element_CRAY::WavelengthToColour(0x3FFC0000);
    // Twelve red bands and three green ones: red is clamped at 255.
    EXPECT_EQ(redColour, 0xFFFF7500u);
    const unsigned expected[] = {0, redColour, redColour, 0xFF000000u, 0};
    for (int k = 0; k < 5; k++)
    {
        EXPECT_EQ(f.TypeAt(201 + 2 * k, 200), PT_DMND) << k;
        EXPECT_EQ(f.Part(201 + 2 * k, 200).dcolour, expected[k]) << k;
    }
    for (int filt : {red, other, black, clearing})
        EXPECT_EQ(f.Sim().parts[filt].life, 4);
}

// A CRAY with no usable ctype learns from its nine cells (its own included), the last match in
// column-major order winning; a photon is preferred to the particle under it; conductors, sparks and
// other rays are never learned.
TEST(ParticleRay, LearnsItsElementFromNeighbours)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> art; // C is the emitter
        int ctype;
        int learned;
        float temp;
    };
    const Case cases[] = {
        {"water beside it", {"   ", " CW", "   "}, 0, PT_WATR, 350.0f},
        {"only conductors and rays", {"MPI", "cCs", "   "}, 0, 0, 295.15f},
        {"last in column-major order wins", {"W  ", " C ", "  O"}, 0, PT_OIL, 280.0f},
        {"ctype of no element", {"   ", " CW", "   "}, 512, PT_WATR, 350.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        f.Draw(200, 200, c.art,
               {{'C', Glyph(PT_CRAY).Ctype(c.ctype)}, {'W', Glyph(PT_WATR).Temp(350.0f)},
                {'O', Glyph(PT_OIL).Temp(280.0f)}, {'M', PT_METL}, {'P', PT_PSCN}, {'I', PT_INST},
                {'c', PT_CRAY}, {'s', Glyph(PT_SPRK).Ctype(PT_METL)}});
        const int cray = IndexOf(f, 'C');
        RunUpdate(f, cray);
        EXPECT_EQ(f.Sim().parts[cray].ctype, c.learned ? c.learned : c.ctype);
        EXPECT_FLOAT_EQ(f.Sim().parts[cray].temp, c.temp);
    }

    FieldArt f;
    const int cray = f.Put(200, 200, PT_CRAY);
    f.Put(201, 200, PT_GLAS);
    const int phot = f.Put(201, 200, PT_PHOT);
    ASSERT_GE(phot, 0);
    RunUpdate(f, cray);
    EXPECT_EQ(f.Sim().parts[cray].ctype, PT_PHOT);
}

// ---- DRAY ---------------------------------------------------------------------------------------------

// One turn of a DRAY at (200, 200) sparked from its left: the row right of it after the turn
// (G = GLAS, W = WOOD, D = DMND, S = a spark of METL).
TEST(DuplicatorRay, CopiesTheSegmentItsFieldsSay)
{
    struct Case
    {
        const char *name;
        const char *row; // the cells right of the DRAY
        int tmp, tmp2, ctype, conductor;
        const char *after;
    };
    const Case cases[] = {
        {"run up to the first empty cell", "GWG      ", 0, 0, 0, PT_METL, "GWGGWG   "},
        {"run with a gap", "GWG      ", 0, 2, 0, PT_METL, "GWG  GWG "},
        {"fixed length and gap", "GWGW           ", 4, 2, 0, PT_METL, "GWGW  GWGW     "},
        {"up to a stop element", "GWGD   ", 0, 1, PT_DMND, PT_METL, "GWGDGWG"},
        {"occupied cells are skipped", "GW  D   ", 2, 2, 0, PT_METL, "GW  DW  "},
        {"a PSCN spark replaces them", "GW  D   ", 2, 2, 0, PT_PSCN, "GW  GW  "},
    };
    const std::map<int, char> chars{{PT_GLAS, 'G'}, {PT_WOOD, 'W'}, {PT_DMND, 'D'}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        f.Draw(201, 200, {c.row}, {{'G', PT_GLAS}, {'W', PT_WOOD}, {'D', PT_DMND}});
        f.Put(199, 200, ActingSpark(c.conductor));
        const int dray = f.Put(200, 200, Glyph(PT_DRAY).Tmp(c.tmp).Tmp2(c.tmp2).Ctype(c.ctype));
        EXPECT_EQ(RunUpdate(f, dray), 0);
        const int w = int(std::string(c.row).size());
        EXPECT_EQ(f.Picture(201, 200, 200 + w, 200, chars), std::string(c.after) + "\n");
        ExpectFieldConsistent(f.Sim());
    }
}

// A fixed-length segment that runs past the field's edge copies nothing; a copy that would start outside
// the field is dropped.
TEST(DuplicatorRay, NothingIsCopiedPastTheFieldEdge)
{
    FieldArt f;
    const int x = XRES - 6;
    f.Put(x - 1, 200, ActingSpark());
    const int dray = f.Put(x, 200, Glyph(PT_DRAY).Tmp(8));
    for (int k = 1; x + k < XRES; k++)
        f.Put(x + k, 200, PT_GLAS);
    RunUpdate(f, dray);
    EXPECT_EQ(f.Count(PT_GLAS), 5);

    f.Sim().parts[dray].tmp = 2;
    RunUpdate(f, dray);
    EXPECT_EQ(f.Count(PT_GLAS), 5);
    ExpectFieldConsistent(f.Sim());
}

// A spark is copied as a spark with its life and ctype; a DRAY counting down (life) does nothing; an INWR
// spark triggers only from the four sides.
TEST(DuplicatorRay, SparksWaitingAndInwrTriggers)
{
    {
        FieldArt f;
        f.Put(199, 200, ActingSpark());
        const int dray = f.Put(200, 200, PT_DRAY);
        f.Put(201, 200, Glyph(PT_SPRK).Ctype(PT_PSCN).Life(2));
        RunUpdate(f, dray);
        ASSERT_EQ(f.TypeAt(202, 200), PT_SPRK);
        EXPECT_EQ(f.CtypeAt(202, 200), PT_PSCN);
        EXPECT_EQ(f.LifeAt(202, 200), 2);
        ExpectFieldConsistent(f.Sim());
    }
    struct Case
    {
        const char *name;
        int sx, sy, conductor, life;
        bool copies;
    };
    const Case cases[] = {
        {"INWR diagonal", 199, 199, PT_INWR, 0, false},
        {"PSCN diagonal", 199, 199, PT_PSCN, 0, true},
        {"INWR beside", 200, 199, PT_INWR, 0, true},
        {"waiting", 199, 200, PT_METL, 3, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        f.Put(c.sx, c.sy, ActingSpark(c.conductor));
        const int dray = f.Put(200, 200, Glyph(PT_DRAY).Life(c.life));
        const int dx = 200 - c.sx, dy = 200 - c.sy;
        f.Put(200 + dx, 200 + dy, PT_GLAS);
        RunUpdate(f, dray);
        EXPECT_EQ(f.TypeAt(200 + 2 * dx, 200 + 2 * dy), c.copies ? PT_GLAS : 0);
    }
}

// All four sides are reached, a diagonal neighbour is not.
TEST(ForceEmitter, AcceleratorReachesFourSidesOnly)
{
    FieldArt f;
    f.Draw(199, 199, {"WWW", "WAW", "WWW"}, {{'W', PT_WATR}, {'A', PT_ACEL}});
    for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        f.Sim().parts[k].vx = 1.0f;
    RunUpdate(f, IndexOf(f, 'A'));
    const std::vector<float> expected{1.0f, 1.1f, 1.0f, 1.1f, 1.1f, 1.0f, 1.1f, 1.0f};
    std::vector<float> got;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (dx || dy)
                got.push_back(f.Part(200 + dx, 200 + dy).vx);
    EXPECT_EQ(got, expected);
}

// ---- RPEL -------------------------------------------------------------------------------------------------

// An RPEL in a square of particles: at most 11 of them move per turn, each by F = (temp - 273.15) / 10
// away from it (toward it when F is negative) along the sign of its offset; ctype picks the element and
// solids never move.
TEST(ForceEmitter, RepellerPushesOrPullsRandomParticlesNearby)
{
    struct Case
    {
        const char *name;
        float temp;
        int ctype;
        int fill[2]; // two elements in alternate columns
        int moving;  // the element that may move (0: none)
    };
    const Case cases[] = {
        {"pushes at 293.15 K", 293.15f, 0, {PT_WATR, PT_SAND}, -1},
        {"pulls at 253.15 K", 253.15f, 0, {PT_WATR, PT_SAND}, -1},
        {"ctype SAND moves only sand", 293.15f, PT_SAND, {PT_WATR, PT_SAND}, PT_SAND},
        {"solids never", 293.15f, 0, {PT_METL, PT_GLAS}, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        for (int dx = -10; dx <= 10; dx++)
            for (int dy = -10; dy <= 10; dy++)
                if (dx || dy)
                    f.Put(300 + dx, 200 + dy, c.fill[(dx + 10) % 2]);
        const int r = f.Put(300, 200, Glyph(PT_RPEL).Temp(c.temp).Ctype(c.ctype));
        int moved = 0, turns = 0;
        const double force = (double(c.temp) - 273.15) * 0.1;
        while (turns < 20)
        {
            turns++;
            RunUpdate(f, r);
            for (int dx = -10; dx <= 10; dx++)
                for (int dy = -10; dy <= 10; dy++)
                {
                    Particle *p = (dx || dy) ? f.PartAt(300 + dx, 200 + dy) : nullptr;
                    if (!p || (p->vx == 0.0f && p->vy == 0.0f))
                        continue;
                    moved++;
                    if (c.moving > 0)
                    {
                        EXPECT_EQ(p->type, c.moving);
                    }
                    // Whole steps of F on each axis with an offset (a particle can be picked twice), none
                    // on an axis without one.
                    for (auto [v, d] : {std::pair{p->vx, dx}, std::pair{p->vy, dy}})
                    {
                        const double steps = std::fabs(double(v) / force);
                        EXPECT_NEAR(steps, std::round(steps), 1e-5);
                        EXPECT_EQ(d == 0, v == 0.0f);
                    }
                    if (dx)
                    {
                        EXPECT_EQ(p->vx > 0.0f, (dx > 0) == (force > 0.0)) << dx << "," << dy;
                    }
                    p->vx = p->vy = 0.0f;
                }
        }
        if (c.moving == 0)
            EXPECT_EQ(moved, 0);
        else
        {
            EXPECT_GT(moved, 0);
            EXPECT_LE(moved, 11 * turns);
        }
    }
}

// ---- FRAY -------------------------------------------------------------------------------------------------

// While a spark touches it, a FRAY adds (temp - 273.15) / 10 along the line away from the spark to every
// non-solid particle on the R + 1 cells of that line (R = tmp, 10 when 0), passing solids.
TEST(ForceEmitter, ForceRayPushesAlongTheLineAwayFromTheSpark)
{
    struct Case
    {
        const char *name;
        int sx, sy, tmp, life;
        float temp;
        int reached; // cells pushed
    };
    const Case cases[] = {
        {"spark on the left", 199, 200, 0, 3, 293.15f, 11},
        {"whatever the spark's life", 199, 200, 0, 1, 293.15f, 11},
        {"tmp 3", 199, 200, 3, 3, 293.15f, 4},
        {"cold pulls", 199, 200, 0, 3, 253.15f, 11},
        {"diagonal spark", 199, 199, 0, 3, 293.15f, 11},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt f;
        f.Put(c.sx, c.sy, ActingSpark().Life(c.life));
        const int fray = f.Put(200, 200, Glyph(PT_FRAY).Tmp(c.tmp).Temp(c.temp));
        const int dx = 200 - c.sx, dy = 200 - c.sy;
        for (int k = 1; k <= 14; k++)
            f.Put(200 + k * dx, 200 + k * dy, k == 2 ? PT_METL : PT_WATR);
        RunUpdate(f, fray);
        const double force = (double(c.temp) - 273.15) * 0.1;
        for (int k = 1; k <= 14; k++)
        {
            const Particle &p = f.Part(200 + k * dx, 200 + k * dy);
            const bool pushed = k <= c.reached && k != 2;
            EXPECT_FLOAT_EQ(p.vx, pushed ? float(dx * force) : 0.0f) << k;
            EXPECT_FLOAT_EQ(p.vy, pushed ? float(dy * force) : 0.0f) << k;
        }
    }
}
