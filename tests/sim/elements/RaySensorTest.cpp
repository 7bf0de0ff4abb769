// Ray emitters and their points, and the area sensors (DTEC, TSNS, LSNS, PSNS): what a ray lays, sparks,
// crosses and stops at; what a sensor sees within its range, whom it sparks and what it writes to filters.
#include <cmath>
#include <limits>
#include "sim/SimulationData.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_FILT.h"

namespace
{
constexpr unsigned Black = 0xFF000000u;

// A spark of the given life on a conductor, the way it stands in the frame it is seen.
Glyph SparkOn(int conductor, int life = 3) { return Glyph(PT_SPRK).Ctype(conductor).Life(life); }

// The update of the particle at (x, y) once, without the field check: for a particle given a NaN
// temperature on purpose, which that check rightly rejects.
void UpdateWithoutCheck(FieldArt &field, int x, int y)
{
    Simulation &sim = field.Sim();
    const int i = field.IndexAt(x, y);
    ASSERT_GE(i, 0);
    sim.elements[sim.parts[i].type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
}

int CountAlong(const FieldArt &field, int x1, int y1, int x2, int y2, int type)
{
    int n = 0;
    for (int t : field.TypesAlong(x1, y1, x2, y2))
        n += t == type;
    return n;
}
}

// ---- The demo: a water detector drives a ray emitter ----------------------------------------------

// A DTEC watching WATR (a drop held in a GLAS cup two pixels away) sparks the METL wire beside it; the
// wire's spark reaches the ARAY, whose ray crosses 99 empty pixels and sparks the METL 100 pixels away.
// Without the water nothing is sparked and no ray is cast.
TEST(RayEmitterDemo, WaterDetectorFiresARayThatSparksMetalFarAway)
{
    for (bool water : {true, false})
    {
        FieldArt field;
        field.Draw(100, 98, {"G G", "G D######A", "GGG"},
                   {{'G', PT_GLAS}, {'D', Glyph(PT_DTEC).Ctype(PT_WATR)}, {'#', PT_METL}, {'A', PT_ARAY}});
        if (water)
            field.Draw(101, 99, {"W"}, {{'W', PT_WATR}});
        const Point aray = field.At('A');
        const int tx = aray.x + 100, ty = aray.y;
        field.Draw(tx, ty, {"M"}, {{'M', PT_METL}});
        const int frames = field.StepUntil(60, [&] { return field.TypeAt(tx, ty) == PT_SPRK; });
        if (water)
        {
            ASSERT_GT(frames, 0) << "the far METL was never sparked";
            EXPECT_EQ(field.CtypeAt(tx, ty), PT_METL);
            EXPECT_EQ(CountAlong(field, aray.x + 1, ty, tx - 1, ty, PT_BRAY), 99);
            EXPECT_EQ(field.TypeAt(tx + 1, ty), 0); // the ordinary ray ends at what it sparks
        }
        else
        {
            EXPECT_EQ(frames, -1);
            EXPECT_EQ(field.Count(PT_BRAY), 0);
            EXPECT_EQ(field.Count(PT_SPRK), 0);
        }
    }
}

// ---- Ray emitter ------------------------------------------------------------------------------------

// Only a spark at life 3 casts; a waiting emitter (life set from outside) casts nothing.
TEST(RayEmitter, CastsOnlyForASparkAtLifeThreeAndWhenNotWaiting)
{
    struct Case
    {
        int sparkLife, emitterLife, points;
    } cases[] = {{3, 0, 20}, {2, 0, 0}, {4, 0, 0}, {1, 0, 0}, {3, 5, 0}, {3, -1, 0}};
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Draw(100, 100, {"SA"}, {{'S', SparkOn(PT_METL, c.sparkLife)}, {'A', Glyph(PT_ARAY).Life(c.emitterLife)}});
        field.Draw(122, 100, {"X"}, {{'X', PT_GLAS}}); // stops the ray after 20 points
        UpdateAt(field, 101, 100);
        EXPECT_EQ(field.Count(PT_BRAY), c.points) << "spark life " << c.sparkLife << ", emitter life " << c.emitterLife;
    }
}

// Rays run away from the spark, diagonally too, to the very edge of the field; two sparks cast two rays.
TEST(RayEmitter, RaysRunAwayFromTheSparkToTheFieldEdge)
{
    FieldArt field;
    // The emitter at the left end of the updated area: its ray crosses columns 6..611.
    field.Draw(4, 200, {"SA"}, {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}});
    UpdateAt(field, 5, 200);
    EXPECT_EQ(CountAlong(field, 6, 200, XRES - 1, 200, PT_BRAY), XRES - 6);
    EXPECT_EQ(field.TypeAt(XRES - 1, 200), PT_BRAY);
    EXPECT_EQ(field.Count(PT_BRAY), XRES - 6);

    // A spark above-left and one below: a diagonal ray down-right and a vertical ray up to row 0.
    FieldArt two;
    two.Draw(300, 300, {"S  ", " A ", " S "}, {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}});
    UpdateAt(two, 301, 301);
    EXPECT_EQ(CountAlong(two, 301, 0, 301, 300, PT_BRAY), 301);
    EXPECT_EQ(CountAlong(two, 302, 302, 383, 383, PT_BRAY), 82);
    EXPECT_EQ(two.Count(PT_BRAY), 301 + 82);
}

// What an ordinary ray does with each thing it meets at pixel 10 of its path (or at pixel 1, next to
// the emitter): whether it goes on past it, and what becomes of it.
TEST(RayEmitter, OrdinaryRaySparksPassesOrStops)
{
    struct Case
    {
        const char *what;
        Glyph obstacle;
        int distance;
        bool passes;
        int typeAfter; // of the obstacle's pixel after the ray
    } cases[] = {
        {"METL far", PT_METL, 10, false, PT_SPRK},
        {"METL next to the emitter", PT_METL, 1, false, PT_METL},
        {"cooling METL", Glyph(PT_METL).Life(2), 10, false, PT_METL},
        {"GLAS", PT_GLAS, 10, false, PT_GLAS},
        {"INWR", PT_INWR, 10, true, PT_INWR},
        {"WIFI", PT_WIFI, 10, true, PT_WIFI},
        {"ARAY", PT_ARAY, 10, true, PT_ARAY},
        {"SWCH on", Glyph(PT_SWCH).Life(10), 10, true, PT_SWCH},
        {"SWCH off", PT_SWCH, 10, false, PT_SWCH},
        {"spark on INWR", SparkOn(PT_INWR, 4), 10, true, PT_SPRK},
        {"ray point of a stranger kind", Glyph(PT_BRAY).Tmp(7).Life(500), 10, false, PT_BRAY},
        {"collision point", Glyph(PT_BRAY).Tmp(1).Life(5), 10, true, PT_BRAY},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FieldArt field;
        field.Draw(100, 100, {"SA"}, {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}});
        const int ox = 101 + c.distance;
        field.Put(ox, 100, c.obstacle);
        field.Draw(140, 100, {"X"}, {{'X', PT_GLAS}});
        UpdateAt(field, 101, 100);
        EXPECT_EQ(field.TypeAt(ox, 100), c.typeAfter);
        EXPECT_EQ(field.TypeAt(ox + 1, 100) == PT_BRAY, c.passes);
        EXPECT_EQ(CountAlong(field, 102, 100, ox - 1, 100, PT_BRAY), c.distance - 1);
        if (c.obstacle.type == PT_BRAY)
        {
            EXPECT_EQ(field.LifeAt(ox, 100), c.obstacle.tmp == 1 ? 1020 : 500);
        }
    }
}

// An ordinary ray meeting an older ray's point turns it into a lasting collision point and stops; one
// meeting its own emitter's previous point in its first pixel stops without changing it.
TEST(RayEmitter, RaysMeetingOlderPointsMakeCollisionPoints)
{
    FieldArt field;
    field.Draw(100, 100, {"SA"}, {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}});
    field.Put(110, 100, Glyph(PT_BRAY).Ctype(0x3F).Life(12));
    field.Put(111, 100, Glyph(PT_BRAY).Life(12));
    UpdateAt(field, 101, 100);
    EXPECT_EQ(field.TmpAt(110, 100), 1);
    EXPECT_EQ(field.LifeAt(110, 100), 1020);
    EXPECT_EQ(field.CtypeAt(110, 100), 0x3F); // its own colour is kept
    EXPECT_EQ(field.TmpAt(111, 100), 0);      // the ray stopped at the collision
    EXPECT_EQ(field.LifeAt(111, 100), 12);

    // The emitter's own points still lie there: the next spark's ray stops in the first pixel.
    Particle &first = field.Part(102, 100);
    first.life = 20;
    UpdateAt(field, 101, 100);
    EXPECT_EQ(field.TmpAt(102, 100), 0);
    EXPECT_EQ(field.LifeAt(102, 100), 20);
    EXPECT_EQ(field.LifeAt(103, 100), 30);

    // Points fade in 30 frames; then a new spark casts again.
    FieldArt fading;
    fading.Draw(100, 100, {"A"}, {{'A', PT_ARAY}});
    fading.Put(101, 100, PT_BRAY);
    fading.Step(29);
    EXPECT_EQ(fading.TypeAt(101, 100), PT_BRAY);
    fading.Step(1);
    EXPECT_EQ(fading.TypeAt(101, 100), 0);
}

// Filters colour the ray from then on; an AND filter ends a colourless ray; a mode-6 filter is crossed
// without being applied; a black-decorated filter paints the points after it black.
TEST(RayEmitter, FiltersColourStopOrPassTheRay)
{
    struct Case
    {
        int mode;
        unsigned filterDeco;
        bool passes;
        int colourAfter;
        int filterLife;
    } cases[] = {
        {0, 0, true, 0x0000FF00, 4},
        {1, 0, false, 0, 0},
        {6, 0, true, 0, 4},
        {0, Black, true, 0x0000FF00, 4},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        FieldArt field;
        field.Draw(100, 100, {"SA"}, {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}});
        const int f = field.Put(106, 100, Glyph(PT_FILT).Ctype(0x0000FF00).Tmp(c.mode));
        field.Sim().parts[f].dcolour = c.filterDeco;
        field.Draw(120, 100, {"X"}, {{'X', PT_GLAS}});
        UpdateAt(field, 101, 100);
        EXPECT_EQ(field.CtypeAt(105, 100), 0);
        EXPECT_EQ(field.Part(105, 100).dcolour, 0u);
        EXPECT_EQ(field.LifeAt(106, 100), c.filterLife);
        EXPECT_EQ(field.CtypeAt(106, 100), 0x0000FF00); // the filter itself is left as it was
        ASSERT_EQ(field.TypeAt(107, 100) == PT_BRAY, c.passes);
        if (c.passes)
        {
            EXPECT_EQ(field.CtypeAlong(107, 100, 119, 100), std::vector<int>(13, c.colourAfter));
            EXPECT_EQ(field.Part(119, 100).dcolour, c.filterDeco);
        }
    }
}

// A ray from a spark on INST sparks every conductor on its line until one cannot take the spark.
TEST(RayEmitter, PassingRaySparksConductorsUntilOneIsCooling)
{
    FieldArt field;
    field.Draw(100, 100, {"SA....MMM.M...MC..M"},
               {{'S', SparkOn(PT_INST)}, {'A', PT_ARAY}, {'M', PT_METL}, {'C', Glyph(PT_METL).Life(1)}});
    UpdateAt(field, 101, 100);
    for (int x : {106, 107, 108, 110, 114})
        EXPECT_EQ(field.TypeAt(x, 100), PT_SPRK) << x;
    EXPECT_EQ(field.TypeAt(115, 100), PT_METL); // cooling down: the ray ends here
    EXPECT_EQ(field.TypeAt(118, 100), PT_METL);
    EXPECT_EQ(field.TypeAt(116, 100), 0);
    EXPECT_EQ(field.Count(PT_BRAY), 4 + 1 + 3);
}

// A ray from a spark on PSCN lays one- and two-frame points, turns every point it meets into an erasing
// point, empties stores, lights filters without applying them and ends at anything else, sparking nothing.
TEST(RayEmitter, ErasingRayErasesPointsAndStores)
{
    FieldArt field;
    field.Draw(100, 100, {"SA..BCFT.M..."},
               {{'S', SparkOn(PT_PSCN)},
                {'A', PT_ARAY},
                {'B', Glyph(PT_BRAY).Ctype(0x3F)},
                {'C', Glyph(PT_BRAY).Tmp(1).Life(900)},
                {'F', Glyph(PT_FILT).Tmp(1)},
                {'T', Glyph(PT_STOR).Tmp(PT_DUST).Life(10)},
                {'M', PT_METL}});
    field.Sim().parts[field.IndexAt(106, 100)].dcolour = Black;
    UpdateAt(field, 101, 100);
    EXPECT_EQ(field.TmpAlong(102, 100, 105, 100), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(field.LifeAlong(102, 100, 105, 100), (std::vector<int>{2, 2, 1, 1}));
    EXPECT_EQ(field.LifeAt(106, 100), 2);
    EXPECT_EQ(field.TmpAt(107, 100), 0);
    EXPECT_EQ(field.LifeAt(107, 100), 0);
    EXPECT_EQ(field.Part(108, 100).dcolour, Black); // after the black filter
    EXPECT_EQ(field.TmpAt(108, 100), 2);
    EXPECT_EQ(field.TypeAt(109, 100), PT_METL);
    EXPECT_EQ(field.TypeAt(110, 100), 0);
    EXPECT_EQ(field.Count(PT_DUST), 0);
    // Erasing points are gone within two frames (the spark is taken away so that it casts no more).
    field.Sim().KillPart(field.IndexAt(100, 100));
    field.Step(2);
    EXPECT_EQ(field.Count(PT_BRAY), 0);
}

// An ordinary ray lets a store's particle out below it (rows nearest the floor first), or wakes an empty
// store; a stored type naming no element releases nothing.
TEST(RayEmitter, OrdinaryRayReleasesStoredParticles)
{
    struct Case
    {
        const char *what;
        int storedType;
        bool blockBelow;
        Point out; // relative to the store; (9, 9): nothing
    } cases[] = {
        {"below", PT_DUST, false, {0, 1}},
        {"below blocked: beside", PT_DUST, true, {0, 0}},
        {"empty store", 0, false, {9, 9}},
        {"no element", 500, false, {9, 9}},
        {"bits beyond the element id", PT_DUST | 0x4000, false, {0, 1}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FieldArt field;
        field.Draw(100, 100, {"SA...T...X"},
                   {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}, {'T', Glyph(PT_STOR).Tmp(c.storedType).Temp(400.0f).Tmp2(7)}, {'X', PT_GLAS}});
        Particle &stor = field.Part(105, 100);
        stor.pavg[0] = 3.9f;
        stor.pavg[1] = std::numeric_limits<float>::quiet_NaN();
        if (c.blockBelow)
            field.Draw(104, 101, {"GGG"}, {{'G', PT_GLAS}});
        UpdateAt(field, 101, 100);
        // The ray goes on, unless the particle let out beside the store stands in its way.
        EXPECT_EQ(field.TypeAt(108, 100), c.blockBelow ? 0 : PT_BRAY);
        if (c.out.x == 9)
        {
            EXPECT_EQ(field.Count(PT_DUST), 0);
            EXPECT_EQ(field.TmpAt(105, 100), c.storedType);
            EXPECT_EQ(field.LifeAt(105, 100), c.storedType ? 0 : 10);
            continue;
        }
        // The first of (0, 1), (1, 1), (-1, 1), then (0, 0) (the store itself), (1, 0): the ray's point.
        const int ox = c.blockBelow ? 106 : 105, oy = c.blockBelow ? 100 : 101;
        ASSERT_EQ(field.TypeAt(ox, oy), PT_DUST);
        const Particle &dust = field.Part(ox, oy);
        EXPECT_EQ(dust.life, 7);
        EXPECT_EQ(dust.tmp, 3);
        EXPECT_EQ(dust.ctype, 0); // a NaN stored ctype gives 0
        EXPECT_FLOAT_EQ(dust.temp, 400.0f);
        EXPECT_EQ(field.TmpAt(105, 100), 0);
        EXPECT_EQ(field.LifeAt(105, 100), 10);
    }
}

// Walls never stop a ray, even where they refuse its points.
TEST(RayEmitter, WallsRefusePointsButNeverStopTheRay)
{
    FieldArt field;
    field.Draw(100, 100, {"SA"}, {{'S', SparkOn(PT_METL)}, {'A', PT_ARAY}});
    field.Sim().wallMap[100 / CELL][112 / CELL] = WL_WALL; // columns 112..115
    field.Draw(130, 100, {"M"}, {{'M', PT_METL}});
    UpdateAt(field, 101, 100);
    EXPECT_EQ(CountAlong(field, 112, 100, 115, 100, PT_BRAY), 0);
    EXPECT_EQ(CountAlong(field, 116, 100, 129, 100, PT_BRAY), 14);
    EXPECT_EQ(field.TypeAt(130, 100), PT_SPRK);
}

// ---- Area sensors -----------------------------------------------------------------------------------

// A DTEC sees water next to it in one frame and in the next sparks the resting METL of its 5 x 5
// square, but not a METL behind an INSL at the midpoint, nor PTCT, INWR, NTCT, nor a METL still cooling.
TEST(AreaSensor, DetectionDischargesNextFrameIntoSparkableConductors)
{
    FieldArt field;
    field.Draw(98, 98,
               {"MIM P",
                "  W N",
                "R D M",
                "    C",
                "M M M"},
               {{'M', PT_METL},
                {'I', PT_INSL},
                {'P', PT_PTCT},
                {'N', PT_NTCT},
                {'R', PT_INWR},
                {'C', Glyph(PT_METL).Life(2)},
                {'W', PT_WATR},
                {'D', Glyph(PT_DTEC).Ctype(PT_WATR)}});
    // The INSL at (99, 99) is the midpoint between the DTEC and the METL at (98, 98).
    field.Put(99, 99, PT_INSL);
    UpdateAt(field, 100, 100);
    EXPECT_EQ(field.LifeAt(100, 100), 1);
    EXPECT_EQ(field.Count(PT_SPRK), 0);
    UpdateAt(field, 100, 100);
    EXPECT_EQ(field.LifeAt(100, 100), 1); // the water is still there
    EXPECT_EQ(field.TypeAt(98, 98), PT_METL);  // INSL at the midpoint (99, 99)
    EXPECT_EQ(field.TypeAt(100, 98), PT_SPRK); // midpoint (100, 99) holds water
    EXPECT_EQ(field.CtypeAt(100, 98), PT_METL);
    EXPECT_EQ(field.LifeAt(100, 98), 4);
    for (Point p : {Point{102, 100}, Point{98, 102}, Point{100, 102}, Point{102, 102}})
        EXPECT_EQ(field.TypeAt(p), PT_SPRK) << p.x << "," << p.y;
    EXPECT_EQ(field.TypeAt(102, 98), PT_PTCT);
    EXPECT_EQ(field.TypeAt(102, 99), PT_NTCT);
    EXPECT_EQ(field.TypeAt(98, 100), PT_INWR);
    EXPECT_EQ(field.TypeAt(102, 101), PT_METL);
}

// The range tmp2: up to 25 (larger values are cut back to 25 and stored); a negative range watches
// nothing but a detection already made still discharges. Bad ctypes detect nothing.
TEST(AreaSensor, DetectorRangeAndBadValues)
{
    struct Case
    {
        int tmp2, ctype, distance;
        bool detects;
        int tmp2After;
    } cases[] = {
        {2, PT_WATR, 2, true, 2},      {2, PT_WATR, 3, false, 2},    {0, PT_WATR, 1, false, 0},
        {25, PT_WATR, 25, true, 25},   {100, PT_WATR, 25, true, 25}, {100, PT_WATR, 26, false, 25},
        {-1, PT_WATR, 1, false, -1},   {std::numeric_limits<int>::min(), PT_WATR, 1, false, std::numeric_limits<int>::min()},
        {2, -PT_WATR, 1, false, 2},    {2, PT_WATR | 0x200, 1, false, 2}, {2, 0, 1, false, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tmp2 " << c.tmp2 << " ctype " << c.ctype << " at " << c.distance);
        FieldArt field;
        field.Put(300, 200, Glyph(PT_DTEC).Ctype(c.ctype).Tmp2(c.tmp2));
        field.Put(300 + c.distance, 200 - c.distance, PT_WATR); // on the corner of the square
        UpdateAt(field, 300, 200);
        EXPECT_EQ(field.LifeAt(300, 200), c.detects ? 1 : 0);
        EXPECT_EQ(field.Tmp2At(300, 200), c.tmp2After);
    }
    // A negative range still discharges what was detected before.
    FieldArt field;
    field.Draw(300, 200, {"DM"}, {{'D', Glyph(PT_DTEC).Ctype(PT_WATR).Tmp2(-3).Life(1)}, {'M', PT_METL}});
    UpdateAt(field, 300, 200);
    EXPECT_EQ(field.TypeAt(301, 200), PT_SPRK);
    EXPECT_EQ(field.LifeAt(300, 200), 0);
}

// Watching LIFE with a rule number in tmp, only cells of that rule count; tmp 0 takes any.
TEST(AreaSensor, DetectorWatchingLifeMatchesTheRule)
{
    struct Case
    {
        int rule, cellRule;
        bool detects;
    } cases[] = {{0, 0, true}, {0, 5, true}, {5, 5, true}, {5, 3, false}, {-4, 3, false}};
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Put(300, 200, Glyph(PT_DTEC).Ctype(PT_LIFE).Tmp(c.rule));
        field.Put(301, 201, Glyph(PT_LIFE).Ctype(c.cellRule));
        UpdateAt(field, 300, 200);
        EXPECT_EQ(field.LifeAt(300, 200), c.detects ? 1 : 0) << c.rule << " " << c.cellRule;
    }
}

// A DTEC reports the wavelengths of the last photon or ray point it saw (columns outer, rows inner) to
// every filter of the lines leading away from it; an erasing point reports nothing.
TEST(AreaSensor, DetectorWritesSeenWavelengthsAlongFilterLines)
{
    FieldArt field;
    field.Draw(300, 200,
               {"F  ",
                " F ",
                "  DFFF G F"},
               {{'F', PT_FILT}, {'D', Glyph(PT_DTEC).Ctype(PT_WATR)}, {'G', PT_GLAS}});
    const int phot = field.Sim().CreatePart(-1, 301, 204, PT_PHOT);
    ASSERT_GE(phot, 0);
    EXPECT_EQ(field.Sim().parts[phot].ctype, 0x3FFFFFFF);
    UpdateAt(field, 302, 202);
    for (Point p : {Point{301, 201}, Point{300, 200}, Point{303, 202}, Point{304, 202}, Point{305, 202}})
        EXPECT_EQ(field.CtypeAt(p.x, p.y), 0x3FFFFFFF) << p.x << "," << p.y;
    EXPECT_EQ(field.CtypeAt(309, 202), 0); // beyond the break in the line

    // A ray point scanned after the photon wins; an erasing point is not taken.
    field.Put(303, 204, Glyph(PT_BRAY).Ctype(0x00FF));
    field.Put(304, 204, Glyph(PT_BRAY).Ctype(0x0F00).Tmp(2));
    UpdateAt(field, 302, 202);
    EXPECT_EQ(field.CtypeAt(305, 202), 0x00FF);
}

// TSNS by mode: 0 hotter, 2 colder (never METL or another TSNS), 1 writes the temperature to filters
// and never detects; other modes do nothing.
TEST(AreaSensor, TemperatureSensorModes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int mode, type;
        float temp;
        bool detects;
    } cases[] = {
        {0, PT_STNE, 400.0f, true},  {0, PT_STNE, 295.0f, false}, {0, PT_METL, 9000.0f, false},
        {0, PT_TSNS, 400.0f, false}, {2, PT_STNE, 200.0f, true},  {2, PT_METL, 10.0f, false},
        {2, PT_STNE, 400.0f, false}, {1, PT_STNE, 400.0f, false}, {5, PT_STNE, 400.0f, false},
        {-1, PT_STNE, 400.0f, false}, {0, PT_STNE, nan, false},   {2, PT_STNE, nan, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " type " << c.type << " temp " << c.temp);
        FieldArt field;
        field.Put(300, 200, Glyph(PT_TSNS).Tmp(c.mode));
        field.Put(301, 199, Glyph(c.type).Temp(c.temp));
        if (std::isnan(c.temp))
            UpdateWithoutCheck(field, 300, 200);
        else
            UpdateAt(field, 300, 200);
        EXPECT_EQ(field.LifeAt(300, 200), c.detects ? 1 : 0);
    }

    struct Write
    {
        float temp;
        int written;
    } writes[] = {{300.7f, 0x1000012C}, {0.9f, 0x10000000}, {99999.0f, 0x10000000 + 99999},
                  {-5.5f, 0x10000000 - 5}, {3.0e38f, int(0x7FFFFFFFu + 0x10000000u)}, {nan, 0}};
    for (const Write &w : writes)
    {
        SCOPED_TRACE(w.temp);
        FieldArt field;
        field.Draw(300, 200, {"FTFF"}, {{'F', PT_FILT}, {'T', Glyph(PT_TSNS).Tmp(1)}});
        field.Put(301, 202, Glyph(PT_STNE).Temp(w.temp));
        field.Put(299, 201, Glyph(PT_TSNS).Temp(1000.0f)); // another sensor is not measured
        if (std::isnan(w.temp))
            UpdateWithoutCheck(field, 301, 200);
        else
            UpdateAt(field, 301, 200);
        EXPECT_EQ(field.CtypeAt(300, 200), w.written);
        EXPECT_EQ(field.CtypeAt(303, 200), w.written);
        EXPECT_EQ(field.LifeAt(301, 200), 0);
    }
}

// LSNS: a particle whose life exceeds its temperature in degrees Celsius; 277.15 K in single precision
// lies just below 4 degrees, so a life of 4 already counts.
TEST(AreaSensor, LifeSensorThreshold)
{
    struct Case
    {
        float temp;
        int life;
        bool detects;
    } cases[] = {{277.15f, 5, true},  {277.15f, 4, true},      {277.15f, 3, false}, {273.15f, 0, true},
                 {273.15f, -1, false},  {200.0f, -70, true},     {200.0f, -80, false},
                 {std::numeric_limits<float>::quiet_NaN(), 1000, false}};
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Put(300, 200, Glyph(PT_LSNS).Temp(c.temp));
        field.Put(298, 202, Glyph(PT_STNE).Life(c.life));
        if (std::isnan(c.temp))
            UpdateWithoutCheck(field, 300, 200);
        else
            UpdateAt(field, 300, 200);
        EXPECT_EQ(field.LifeAt(300, 200), c.detects ? 1 : 0) << c.temp << " " << c.life;
    }
}

// PSNS reads its own cell's pressure: modes 0 and 2 spark at once, mode 1 writes the rounded pressure
// to filters; a cell without a pressure does nothing.
TEST(AreaSensor, PressureSensorModes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int mode;
        float pressure;
        bool sparks;
        int written; // into the filter; 0 when untouched
    } cases[] = {
        {0, 4.5f, true, 0},    {0, 4.0f, false, 0},   {0, 3.5f, false, 0},   {2, 3.5f, true, 0},
        {2, 4.5f, false, 0},   {1, -3.5f, false, 0x100000FC}, {1, 0.5f, false, 0x10000101},
        {1, 2.4f, false, 0x10000102}, {1, 1.0e9f, false, int(1000000000u + 0x10000100u)},
        {1, -3.0e38f, false, int(0x80000000u + 0x10000100u)}, {1, nan, false, 0}, {0, nan, false, 0},
        {7, 100.0f, false, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " pressure " << c.pressure);
        FieldArt field;
        field.Draw(300, 200, {"FPM"}, {{'F', PT_FILT}, {'P', Glyph(PT_PSNS).Tmp(c.mode).Life(1)}, {'M', PT_METL}});
        field.Sim().pressure[200 / CELL][301 / CELL] = c.pressure;
        UpdateAt(field, 301, 200);
        EXPECT_EQ(field.TypeAt(302, 200), c.sparks ? PT_SPRK : PT_METL);
        EXPECT_EQ(field.CtypeAt(300, 200), c.written);
        const bool acted = c.sparks || (c.mode == 1 && c.pressure == c.pressure);
        EXPECT_EQ(field.LifeAt(301, 200), acted ? 0 : 1);
    }
}

// A PSNS under steady pressure above its threshold sparks its conductor again in the very frame the
// conductor has rested (a spark lasts four frames, the rest four more).
TEST(AreaSensor, PressureSensorSparksEveryFrameWhileAboveThreshold)
{
    FieldArt field;
    field.Draw(300, 200, {"PM"}, {{'P', PT_PSNS}, {'M', PT_METL}});
    int freshSparks = 0;
    for (int k = 0; k < 40; k++)
    {
        field.Sim().pressure[200 / CELL][300 / CELL] = 10.0f;
        field.Step(1);
        freshSparks += field.TypeAt(301, 200) == PT_SPRK && field.LifeAt(301, 200) == 4;
    }
    EXPECT_EQ(freshSparks, 5);
}
