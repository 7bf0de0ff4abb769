/*
 * Exercises the calls that edit a Simulation: brush stamps, lines, boxes, fills, property and
 * spark floods, rectangle clearing and jagged arcs. The tests start from a fresh, seeded field
 * made by the EditParts fixture, draw into it, and read the outcome back from pmap and photons,
 * from the element counters, or from the particle slots in order. TearDown then checks the field
 * as a whole, so an edit that leaves the right pixels but damages the bookkeeping still fails.
 * Where one case would get in the way of the next, Clear runs between them.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "FieldConsistency.h"
#include "sim/SimulationEdit.h"
#include "sim/SimulationInternals.h"
#include "support/sim/TestBrush.h"

namespace
{
using Pixel = std::pair<int, int>;

// GoogleTest builds a new fixture object for each test, so the field, its seed and
// checkConsistency do not carry over. The flood stack capacity is a global and does, which is why
// CapacityOverride exists.
class EditParts : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;
    // With a radius of zero each stamp is one pixel, so a line drawn with it shows the walk
    // itself.
    TestBrush dot{{0, 0}};

    void SetUp() override
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(7);
    }

    // Every test's frames and edits leave the bookkeeping whole; a test that breaks it on purpose clears
    // checkConsistency.
    void TearDown() override
    {
        if (checkConsistency && sim)
            ExpectFieldConsistent(*sim);
    }
    bool checkConsistency = true;

    // A map entry packs the type in its low bits and the particle's slot above PMAPBITS; TYP takes
    // the first and a right shift gives the second. The maps are indexed row first, [y][x].
    int At(int x, int y) const { return TYP(sim->pmap[y][x]); }
    int EnergyAt(int x, int y) const { return TYP(sim->photons[y][x]); }

    int Place(int type, int x, int y)
    {
        // A refused creation is reported but its negative result is still returned, so a caller
        // must not index parts with it.
        int i = sim->CreatePart(-3, x, y, type);
        EXPECT_GE(i, 0) << type << " at " << x << "," << y;
        return i;
    }

    // Live particles in slot order, as pixels.
    std::vector<Pixel> PixelsInSlotOrder() const
    {
        std::vector<Pixel> pixels;
        // Positions are floats; adding 0.5 before the cast rounds to the nearest pixel instead of
        // cutting down. On a cleared field slot order stands for creation order, and the order
        // tests depend on that.
        for (int i = 0; i <= sim->lastActiveIndex; i++)
            if (sim->parts[i].type)
                pixels.emplace_back(int(sim->parts[i].x + 0.5f), int(sim->parts[i].y + 0.5f));
        return pixels;
    }

    int Live() const
    {
        // Counts occupied slots directly instead of summing elementCount, so it covers solids and
        // photons alike and does not depend on the counters.
        int n = 0;
        for (int i = 0; i <= sim->lastActiveIndex; i++)
            n += sim->parts[i].type != 0;
        return n;
    }

    // A ring of wall cells around the cells x0..x1, y0..y1 (the ring itself lies one cell outside them).
    void WallRing(int x0, int y0, int x1, int y1, int wall)
    {
        // The arguments are cell coordinates, not pixels, and must leave room for one more cell on
        // each side, since the ring is written without bounds checks.
        for (int cx = x0 - 1; cx <= x1 + 1; cx++)
        {
            sim->wallMap[y0 - 1][cx] = wall;
            sim->wallMap[y1 + 1][cx] = wall;
        }
        for (int cy = y0 - 1; cy <= y1 + 1; cy++)
        {
            sim->wallMap[cy][x0 - 1] = wall;
            sim->wallMap[cy][x1 + 1] = wall;
        }
    }
};

FieldInfo FieldNamed(const char *name)
{
    for (const FieldInfo &field : Particle::FieldList())
        if (field.name == name)
            return field;
    // ADD_FAILURE does not leave the function, so a placeholder field has to be returned after it.
    ADD_FAILURE() << "no field " << name;
    return FieldInfo{ByteString(name), FieldTypeRemoved, -1};
}

// Restores the flood stacks' capacity after a test lowered it.
struct CapacityOverride
{
    // This initialiser runs before the constructor body, so it holds the old capacity when the
    // body overwrites the global.
    size_t saved = coordStackCapacity;
    explicit CapacityOverride(size_t capacity) { coordStackCapacity = capacity; }
    ~CapacityOverride() { coordStackCapacity = saved; }
};
}

// When the minor axis steps, a joining stamp goes in at the old major coordinate, so neighbouring
// pixels share an edge: from 0,0 to 2,1 the walk passes 0,1 before 1,1 and makes four pixels, not
// three.
TEST_F(EditParts, LinesStampTheirPixelsInWalkOrder)
{
    struct Case
    {
        int x1, y1, x2, y2;
        std::vector<Pixel> pixels;
    } cases[] = {
        {0, 0, 2, 1, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
        // The walk always runs towards the increasing major coordinate.
        {2, 1, 0, 0, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {5, 5, 5, 5, {{5, 5}}},
        {10, 10, 14, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}},
        // Steep: y is the major axis.
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}}},
        // Stepping down the minor axis.
        {20, 21, 22, 20, {{20, 21}, {20, 20}, {21, 20}, {22, 20}}},
    };
    for (const Case &c : cases)
    {
        sim->Clear();
        sim->CreateLine(c.x1, c.y1, c.x2, c.y2, PT_DUST, &dot, 0);
        EXPECT_EQ(PixelsInSlotOrder(), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(EditParts, WideBrushLinesMakeNoConnectingStamps)
{
    TestBrush square({1, 1});
    sim->CreateLine(10, 10, 12, 11, PT_DUST, &square, 0);
    // Stamps at (10, 10), (11, 11), (12, 11); a connecting stamp at (10, 11) would have covered (9, 12).
    std::set<Pixel> expected;
    // The stamps overlap, so only their union is compared: the first adds 9 pixels, the second 5
    // more and the third 3, 17 in all.
    for (Pixel centre : {Pixel{10, 10}, Pixel{11, 11}, Pixel{12, 11}})
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                expected.insert({centre.first + dx, centre.second + dy});
    auto made = PixelsInSlotOrder();
    EXPECT_EQ(std::set<Pixel>(made.begin(), made.end()), expected);
    EXPECT_EQ(At(9, 12), 0);
}

TEST_F(EditParts, BrushStampsBottomRowFirst)
{
    TestBrush square({1, 1});
    sim->CreateParts(50, 50, PT_DUST, &square, 0);
    // A vector is compared, not a set, because the order is what is tested: rows from y = 51 up to
    // 49, each from left to right.
    std::vector<Pixel> expected{{49, 51}, {50, 51}, {51, 51}, {49, 50}, {50, 50}, {51, 50}, {49, 49}, {50, 49}, {51, 49}};
    EXPECT_EQ(PixelsInSlotOrder(), expected);
}

TEST_F(EditParts, ReplaceAndSpecificDelete)
{
    // The five positions: a DUST particle, a WATR particle, nothing, a photon alone, and a photon on glass.
    const Pixel dust{20, 20}, water{21, 20}, empty{22, 20}, photon{23, 20}, glassPhoton{24, 20};
    // The solid and energy layers are compared apart, since one pixel can hold a particle in each.
    struct State
    {
        int solid, energy;
        bool operator==(const State &) const = default;
    };
    const State none{0, 0};
    // Flag 1 is replace and flag 2 is specific delete; with both set replace wins. Target 0
    // matches any element. Replace needs something in the solid layer, so a lone photon stays in
    // every replace row.
    struct Case
    {
        const char *name;
        int kind, flags, target;
        State dust, water, empty, photon, glassPhoton;
    } cases[] = {
        {"replace any", PT_SAND, 1, 0, {PT_SAND, 0}, {PT_SAND, 0}, none, {0, PT_PHOT}, {PT_GLAS, 0}},
        {"both bits are replace", PT_SAND, 3, 0, {PT_SAND, 0}, {PT_SAND, 0}, none, {0, PT_PHOT}, {PT_GLAS, 0}},
        {"replace water", PT_SAND, 1, PT_WATR, {PT_DUST, 0}, {PT_SAND, 0}, none, {0, PT_PHOT}, {PT_GLAS, PT_PHOT}},
        {"replace by erasing", 0, 1, 0, none, none, none, {0, PT_PHOT}, {PT_GLAS, 0}},
        {"delete water", PT_SAND, 2, PT_WATR, {PT_DUST, 0}, none, none, {0, PT_PHOT}, {PT_GLAS, PT_PHOT}},
        {"delete photons", PT_SAND, 2, PT_PHOT, {PT_DUST, 0}, {PT_WATR, 0}, none, none, {PT_GLAS, 0}},
        // The energy particle goes first even when the particle under it is the target.
        {"delete glass", PT_SAND, 2, PT_GLAS, {PT_DUST, 0}, {PT_WATR, 0}, none, {0, PT_PHOT}, {PT_GLAS, 0}},
        {"delete any", PT_SAND, 2, 0, none, none, none, none, {PT_GLAS, 0}},
        // Erasing ignores specific delete.
        {"erase with delete on", 0, 2, PT_WATR, none, none, none, none, {PT_GLAS, 0}},
        {"plain", PT_SAND, 0, PT_WATR, {PT_DUST, 0}, {PT_WATR, 0}, {PT_SAND, 0}, {PT_SAND, PT_PHOT}, {PT_GLAS, PT_PHOT}},
    };
    for (const Case &c : cases)
    {
        sim->Clear();
        Place(PT_DUST, dust.first, dust.second);
        Place(PT_WATR, water.first, water.second);
        Place(PT_PHOT, photon.first, photon.second);
        Place(PT_GLAS, glassPhoton.first, glassPhoton.second);
        Place(PT_PHOT, glassPhoton.first, glassPhoton.second);
        sim->editElement = c.target;
        // Each pixel is edited once, so the glass column shows what a single edit takes off a
        // stack of two: at most the photon, with the glass left behind.
        for (Pixel p : {dust, water, empty, photon, glassPhoton})
            sim->CreatePartsAt(p.first, p.second, c.kind, c.flags);
        auto state = [this](Pixel p) { return State{At(p.first, p.second), EnergyAt(p.first, p.second)}; };
        EXPECT_EQ(state(dust), c.dust) << c.name;
        EXPECT_EQ(state(water), c.water) << c.name;
        EXPECT_EQ(state(empty), c.empty) << c.name;
        EXPECT_EQ(state(photon), c.photon) << c.name;
        EXPECT_EQ(state(glassPhoton), c.glassPhoton) << c.name;
    }
}

TEST_F(EditParts, BrushUsesEditFlagsWhenGivenMinusOne)
{
    TestBrush square({2, 2});
    for (int x = 48; x <= 52; x += 2)
        Place(PT_DUST, x, 50);
    Place(PT_WATR, 50, 52);
    sim->editFlags = 1;
    sim->editElement = 0;
    // With the flags argument left out, the brush takes replace mode from editFlags. Of the 25
    // pixels under it four hold a particle, so four turn to sand and the empty ones stay empty.
    sim->CreateParts(50, 50, PT_SAND, &square);
    EXPECT_EQ(sim->elementCount[PT_SAND], 4);
    EXPECT_EQ(Live(), 4);
    EXPECT_EQ(At(49, 50), 0);
    EXPECT_EQ(At(50, 52), PT_SAND);
}

TEST_F(EditParts, LightningGateAndStrength)
{
    TestBrush small({3, 3}), large({20, 20});
    sim->frameCount = 100;
    EXPECT_EQ(sim->CreateParts(100, 100, PT_LIGH, &small, 0), 0);
    ASSERT_EQ(sim->elementCount[PT_LIGH], 1);
    // Radii of 3 and 3 give a life of 6, while 20 and 20 further down give 10, not 40: the brush
    // path limits the strength.
    EXPECT_EQ(sim->parts[sim->pmap[100][100] >> PMAPBITS].life, 6);
    // Refused until one more frame has passed.
    EXPECT_EQ(sim->CreateParts(200, 100, PT_LIGH, &small, 0), 1);
    sim->frameCount = 101;
    EXPECT_EQ(sim->CreateParts(200, 100, PT_LIGH, &large, 0), 0);
    EXPECT_EQ(sim->parts[sim->pmap[100][200] >> PMAPBITS].life, 10);
    // This is the frame from which the next bolt is allowed, not a number of frames left. The
    // waits fit a quarter of the life, rounded down: 6 gives 1, 10 gives 2 (101 to 103) and 40
    // gives 10 (103 to 113).
    EXPECT_EQ(sim->Internals().lightningCooldown, 103);

    // The lightning tool's drag: strength 40, ten frames.
    sim->frameCount = 103;
    EXPECT_EQ(sim->CreatePartsRadius(300, 100, 20, 20, PT_LIGH, 0), 1);
    EXPECT_EQ(sim->parts[sim->pmap[100][300] >> PMAPBITS].life, 40);
    EXPECT_EQ(sim->Internals().lightningCooldown, 113);
    EXPECT_EQ(sim->CreatePartsRadius(400, 100, 20, 20, PT_LIGH, 0), 1);
    // CreatePartsRadius returned 1 for the refused bolt too, so only the count shows the refusal:
    // five attempts, three bolts.
    EXPECT_EQ(sim->elementCount[PT_LIGH], 3);
}

TEST_F(EditParts, TeslaRangeFromBrushSize)
{
    // The three points fit 4 * (rx + ry) + 7 with a ceiling of 300: 0 gives 7, 4 gives 39, and 100
    // would give 807 but stops at 300.
    struct Case
    {
        int radius, range;
    } cases[] = {{0, 7}, {4, 39}, {100, 300}};
    for (const Case &c : cases)
    {
        sim->Clear();
        TestBrush square({c.radius, c.radius});
        sim->CreateParts(300, 200, PT_TESC, &square, 0);
        EXPECT_EQ(sim->parts[sim->pmap[200][300] >> PMAPBITS].tmp, c.range) << c.radius;
        sim->Clear();
        sim->CreatePartsRadius(300, 200, c.radius, c.radius, PT_TESC, 0);
        EXPECT_EQ(sim->parts[sim->pmap[200][300] >> PMAPBITS].tmp, c.range) << c.radius;
    }
    sim->Clear();
    // A box has no brush radius, so its range equals that of a zero radius.
    sim->CreateBox(10, 10, 11, 10, PT_TESC, 0);
    EXPECT_EQ(sim->parts[sim->pmap[10][11] >> PMAPBITS].tmp, 7);
}

TEST_F(EditParts, BoxCornersInAnyOrderBottomRowFirst)
{
    sim->CreateBox(10, 10, 3, 3, PT_DUST, 0);
    auto first = PixelsInSlotOrder();
    sim->Clear();
    sim->CreateBox(3, 3, 10, 10, PT_DUST, 0);
    auto second = PixelsInSlotOrder();
    EXPECT_EQ(first, second);
    // Both boxes include their corners, so 3 to 10 is 8 pixels a side and 64 in all. This must be
    // an assertion that stops the test, as front and back are undefined on an empty vector.
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first.front(), (Pixel{3, 10}));
    EXPECT_EQ(first.back(), (Pixel{10, 3}));
}

TEST_F(EditParts, RadiusCreationReportsFailures)
{
    // The result is 1 when no pixel failed and 0 when at least one did; the pixels that can be
    // filled are filled either way.
    EXPECT_EQ(sim->CreatePartsRadius(100, 100, 1, 1, PT_DUST, 0), 1);
    EXPECT_EQ(Live(), 9);
    // One of them lands on an existing particle.
    EXPECT_EQ(sim->CreatePartsRadius(102, 100, 1, 1, PT_DUST, 0), 0);
    // The second square spans x 101 to 103 and its left column is already occupied, so it adds 6
    // particles to the 9.
    EXPECT_EQ(Live(), 15);
    // A negative radius covers no pixels, so nothing can fail and the result is 1.
    EXPECT_EQ(sim->CreatePartsRadius(100, 200, 3, -1, PT_DUST, 0), 1);
    // Reaching past the field's edge is a failure for the pixels outside it.
    EXPECT_EQ(sim->CreatePartsRadius(1, 200, 2, 0, PT_DUST, 0), 0);
    EXPECT_EQ(At(0, 200), PT_DUST);
    EXPECT_EQ(At(3, 200), PT_DUST);
}

TEST_F(EditParts, FillOfEmptySpaceStopsAtWalls)
{
    WallRing(11, 11, 19, 19, WL_WALL);
    EXPECT_EQ(sim->FloodParts(60, 60, PT_DUST, -1, 0), 1);
    // Cells 11 to 19 of 4 pixels each span pixels 44 to 79, which is 36 on a side.
    EXPECT_EQ(sim->elementCount[PT_DUST], 36 * 36);
    EXPECT_EQ(At(44, 44), PT_DUST);
    EXPECT_EQ(At(79, 79), PT_DUST);
    EXPECT_EQ(At(43, 60), 0);
    EXPECT_EQ(At(80, 60), 0);
}

TEST_F(EditParts, FillPassesWallsByElementState)
{
    WallRing(11, 11, 19, 19, WL_LIQD);
    // A powder stays inside the liquid wall...
    sim->FloodParts(60, 60, PT_DUST, -1, 0);
    EXPECT_EQ(sim->elementCount[PT_DUST], 36 * 36);
    sim->Clear();
    WallRing(11, 11, 19, 19, WL_LIQD);
    // ...a liquid passes it.
    sim->FloodParts(60, 60, PT_WATR, -1, 0);
    // Pixel 41 lies in cell 10, part of the ring itself, so the liquid fills the wall's own cells
    // as well as the space beyond.
    EXPECT_EQ(At(41, 60), PT_WATR);
    EXPECT_EQ(At(300, 300), PT_WATR);
}

TEST_F(EditParts, FillOfTheWholeFieldFinishesInsideTheBorder)
{
    EXPECT_EQ(sim->FloodParts(300, 200, PT_DUST, -1, 0), 1);
    // A creating fill keeps 4 pixels away from each edge, which takes 8 off both dimensions.
    EXPECT_EQ(sim->elementCount[PT_DUST], (XRES - 8) * (YRES - 8));
    for (int x = 0; x < XRES; x++)
    {
        // Assertions that stop the test are used here so that a wrong border gives one failure
        // instead of hundreds.
        ASSERT_EQ(At(x, 3), 0);
        ASSERT_EQ(At(x, YRES - 4), 0);
        ASSERT_EQ(At(x, 4), x >= 4 && x < XRES - 4 ? PT_DUST : 0);
    }
    for (int y = 0; y < YRES; y++)
    {
        ASSERT_EQ(At(3, y), 0);
        ASSERT_EQ(At(XRES - 4, y), 0);
    }
    // Erasing the body reaches every particle of it.
    EXPECT_EQ(sim->FloodParts(300, 200, 0, -1, 0), 1);
    EXPECT_EQ(Live(), 0);
}

TEST_F(EditParts, ErasingFillCoversTheWholeField)
{
    sim->CreateBox(0, 0, XRES - 1, YRES - 1, PT_DUST, 0);
    ASSERT_EQ(sim->elementCount[PT_DUST], XRES * YRES);
    // Unlike a creating fill, an erasing one may start in the border, here in the very corner, and
    // clears the border too.
    EXPECT_EQ(sim->FloodParts(0, 0, 0, PT_DUST, 0), 1);
    EXPECT_EQ(Live(), 0);
}

TEST_F(EditParts, FillsWhoseCreationsAreRefusedEnd)
{
    // A disabled element over the whole field, and replace mode over empty space.
    sim->elements[PT_DUST].Enabled = 0;
    // A refused creation leaves the pixel unchanged, so a fill that knew its visited pixels only
    // by the new particles would keep coming back to them. A regression here shows up as a hang,
    // not as a wrong value.
    EXPECT_EQ(sim->FloodParts(300, 200, PT_DUST, -1, 0), 0);
    EXPECT_EQ(sim->FloodParts(300, 200, PT_SAND, 0, 1), 1);
    // Lightning held back by the gate in a narrow pocket.
    WallRing(11, 11, 11, 11, WL_WALL);
    // Frame 0 lies before the cooldown frame 5, so each bolt in the 4 by 4 pixel pocket is
    // refused.
    sim->frameCount = 0;
    sim->Internals().lightningCooldown = 5;
    EXPECT_EQ(sim->FloodParts(45, 45, PT_LIGH, -1, 0), 1);
    // Erasing empty space.
    EXPECT_EQ(sim->FloodParts(300, 200, 0, 0, 0), 1);
    EXPECT_EQ(Live(), 0);
}

TEST_F(EditParts, ErasingFillFromAnEmptyPixel)
{
    // With neither a particle nor a wall at the start there is nothing to erase, and the result is
    // -1.
    EXPECT_EQ(sim->FloodParts(100, 100, 0, -1, 0), -1);
    for (int cx = 20; cx < 30; cx++)
        sim->wallMap[25][cx] = WL_WALL;
    sim->wallMap[40][40] = WL_WALL;
    // This pixel lies in wall cell 21,25. With no particle there, the fill erases the connected
    // run of wall cells, 20 to 29, and leaves the separate cell 40,40 alone.
    EXPECT_EQ(sim->FloodParts(21 * CELL + 1, 25 * CELL + 2, 0, -1, 0), 1);
    for (int cx = 20; cx < 30; cx++)
        EXPECT_EQ(sim->wallMap[25][cx], 0);
    EXPECT_EQ(sim->wallMap[40][40], WL_WALL);
}

TEST_F(EditParts, FillStartRules)
{
    Place(PT_DUST, 100, 100);
    Place(PT_PHOT, 110, 100);
    sim->wallMap[30][30] = WL_WALL;
    // The field is not cleared between cases because none of them may change it. Pixel 121,121
    // falls in wall cell 30,30, as 121 / 4 is 30.
    struct Case
    {
        int x, y, kind, cm, result;
    } cases[] = {
        {100, 100, PT_SAND, -1, 1},    // occupied start
        {200, 200, PT_SPRK, -1, 1},    // sparks are never filled
        {2, 200, PT_SAND, -1, 1},      // in the border
        {121, 121, PT_SAND, -1, 1},    // a wall stops the element
        {100, 100, PT_SAND, PT_WATR, 1}, // start does not hold cm
        {-1, 5, 0, -1, 1},
        {5, 100000, PT_SAND, PT_DUST, 1},
        {INT_MIN, INT_MAX, PT_SAND, -1, 1},
        {100, 100, PT_SAND, 600, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sim->FloodParts(c.x, c.y, c.kind, c.cm, 0), c.result) << c.x << "," << c.y << " " << c.kind;
    // The refused starts return 1, just as a finished fill does, so the count has to prove that
    // nothing was made.
    EXPECT_EQ(sim->elementCount[PT_SAND], 0);
    // Erasing the photon by its element.
    EXPECT_EQ(sim->FloodParts(110, 100, 0, PT_PHOT, 0), 1);
    EXPECT_EQ(EnergyAt(110, 100), 0);
    EXPECT_EQ(At(100, 100), PT_DUST);
}

TEST_F(EditParts, FloodPropertySetsOneConnectedBody)
{
    auto field = FieldNamed;
    for (int x = 50; x < 55; x++)
        Place(PT_DUST, x, 50);
    Place(PT_DUST, 52, 51);
    // Pixels 55 and 56 stay empty, and that gap keeps this particle out of the body.
    int apart = Place(PT_DUST, 57, 50);
    int lone = Place(PT_WATR, 200, 200);

    EXPECT_EQ(sim->FloodProperty(51, 50, field("tmp"), 77, FieldTypeInt), 1);
    for (int x = 50; x < 55; x++)
        EXPECT_EQ(sim->parts[sim->pmap[50][x] >> PMAPBITS].tmp, 77);
    EXPECT_EQ(sim->parts[sim->pmap[51][52] >> PMAPBITS].tmp, 77);
    EXPECT_EQ(sim->parts[apart].tmp, 0);

    float hot = 1000.0f;
    uint32_t bits;
    // The value travels as raw 32 bits and the field type says how to read them. Converting the
    // float to an integer instead would pass the number 1000, whose bits are not those of 1000.0f.
    std::memcpy(&bits, &hot, sizeof bits);
    EXPECT_EQ(sim->FloodProperty(200, 200, field("temp"), bits, FieldTypeFloat), 1);
    EXPECT_EQ(sim->parts[lone].temp, 1000.0f);

    // An empty start and starts outside the field change nothing and return 0, not -1.
    EXPECT_EQ(sim->FloodProperty(300, 300, field("tmp"), 1, FieldTypeInt), 0);
    EXPECT_EQ(sim->FloodProperty(-4, 300, field("tmp"), 1, FieldTypeInt), 0);
    EXPECT_EQ(sim->FloodProperty(300, INT_MAX, field("tmp"), 1, FieldTypeInt), 0);
}

TEST_F(EditParts, FloodPropertyChangesTypesThroughTheLifecycle)
{
    const FieldInfo type = FieldNamed("type");
    for (int x = 50; x < 60; x++)
        Place(PT_DUST, x, 50);
    for (uint32_t bad : {uint32_t(PT_NUM), uint32_t(-1), 0x7FFFFFFFu})
        EXPECT_EQ(sim->FloodProperty(50, 50, type, bad, FieldTypeElement), -1) << bad;
    // The value is a valid element, but the declared type does not match the field, so this is
    // refused as well. The count below shows that no refused call touched a particle.
    EXPECT_EQ(sim->FloodProperty(50, 50, type, PT_WATR, FieldTypeFloat), -1);
    EXPECT_EQ(sim->elementCount[PT_DUST], 10);

    EXPECT_EQ(sim->FloodProperty(50, 50, type, PT_WATR, FieldTypeElement), 1);
    // Writing the type straight into the particles would leave the counters and pmap behind, so
    // both are checked after the change.
    EXPECT_EQ(sim->elementCount[PT_DUST], 0);
    EXPECT_EQ(sim->elementCount[PT_WATR], 10);
    for (int x = 50; x < 60; x++)
        EXPECT_EQ(At(x, 50), PT_WATR);

    // Type 0 removes the particles.
    EXPECT_EQ(sim->FloodProperty(50, 50, type, 0, FieldTypeElement), 1);
    EXPECT_EQ(Live(), 0);
}

TEST_F(EditParts, FloodPropertyReportsAStackOverflow)
{
    const FieldInfo tmp = FieldNamed("tmp");
    sim->CreateBox(50, 50, 69, 69, PT_DUST, 0);
    // The box holds 400 particles, far more than a stack of 8 can follow. The destructor puts the
    // capacity back on leaving the test, even after a failed assertion.
    CapacityOverride small(8);
    testing::internal::CaptureStderr();
    EXPECT_EQ(sim->FloodProperty(60, 60, tmp, 5, FieldTypeInt), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Maximum number of entries in the coordinate stack was exceeded\n");
    // What was written before the overflow stays written.
    EXPECT_EQ(sim->parts[sim->pmap[60][60] >> PMAPBITS].tmp, 5);

    // The other floods give up with -1 and no message.
    testing::internal::CaptureStderr();
    // TearDown still runs its check afterwards, so a fill broken off halfway must also leave the
    // bookkeeping whole.
    EXPECT_EQ(sim->FloodParts(60, 60, 0, -1, 0), -1);
    EXPECT_EQ(sim->FloodParts(200, 200, PT_SAND, -1, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(EditParts, StackOverflowMessage)
{
    EXPECT_STREQ(CoordStackOverflowException().what(), "Maximum number of entries in the coordinate stack was exceeded");
}

namespace
{
class SparkFlood : public EditParts
{
protected:
    // A vertical INST wire at x = 100 over rows y0..y1, and a horizontal bar at y = 60 over x 90..110.
    void Build(int y0, int y1)
    {
        // The bar supplies the shared pixel at y = 60; placing it here too would make the second
        // creation fail. Ending the wire at 70 gives a crossing, ending it at 60 a T junction.
        for (int y = y0; y <= y1; y++)
            if (y != 60)
                Place(PT_INST, 100, y);
        for (int x = 90; x <= 110; x++)
            Place(PT_INST, x, 60);
    }

    bool Sparked(int x, int y) const { return At(x, y) == PT_SPRK; }
};
}

TEST_F(SparkFlood, WireCrossesBarWithoutEnteringIt)
{
    Build(50, 70);
    EXPECT_EQ(sim->FloodSpark(100, 52, PT_SPRK, PT_INST), 1);
    for (int y = 50; y <= 70; y++)
    {
        if (y != 60)
        {
            EXPECT_TRUE(Sparked(100, y)) << y;
        }
    }
    // The range includes x = 100, the shared pixel: a spark running down the wire steps over it
    // and goes on at y = 61.
    for (int x = 90; x <= 110; x++)
        EXPECT_EQ(At(x, 60), PT_INST) << x;
    // The sparked pixel keeps its former element in ctype.
    EXPECT_EQ(sim->parts[sim->pmap[52][100] >> PMAPBITS].ctype, PT_INST);
}

TEST_F(SparkFlood, BarSparksWithoutLeakingIntoTheWire)
{
    Build(50, 70);
    EXPECT_EQ(sim->FloodSpark(95, 60, PT_SPRK, PT_INST), 1);
    // Here the shared pixel at x = 100 does spark, unlike when the spark runs along the wire.
    for (int x = 90; x <= 110; x++)
        EXPECT_TRUE(Sparked(x, 60)) << x;
    for (int y = 50; y <= 70; y++)
    {
        if (y != 60)
        {
            EXPECT_EQ(At(100, y), PT_INST) << y;
        }
    }
}

TEST_F(SparkFlood, TJunctionPassesBothWays)
{
    // The wire stops at the bar, so there is no pixel on the far side to step to and the spark
    // turns into the bar instead.
    Build(50, 60);
    EXPECT_EQ(sim->FloodSpark(100, 50, PT_SPRK, PT_INST), 1);
    for (int x = 90; x <= 110; x++)
        EXPECT_TRUE(Sparked(x, 60)) << x;
    sim->Clear();
    Build(50, 60);
    EXPECT_EQ(sim->FloodSpark(92, 60, PT_SPRK, PT_INST), 1);
    for (int y = 50; y < 60; y++)
        EXPECT_TRUE(Sparked(100, y)) << y;
}

TEST_F(SparkFlood, StartRules)
{
    Build(50, 70);
    EXPECT_EQ(sim->FloodSpark(100, 52, PT_SPRK, PT_INST), 1);
    // Already sparked, foreign, empty and outside starts.
    EXPECT_EQ(sim->FloodSpark(100, 52, PT_SPRK, PT_SPRK), 1);
    EXPECT_EQ(sim->FloodSpark(100, 60, PT_SPRK, PT_METL), 1);
    // Nothing is drawn by these refused starts whichever value comes back: 1 in the calls above, 0
    // for kind 0.
    EXPECT_EQ(sim->FloodSpark(300, 300, 0, -1), 0);
    EXPECT_EQ(sim->FloodSpark(-1, 300, 0, -1), 0);
    EXPECT_EQ(sim->FloodSpark(INT_MAX, 300, PT_SPRK, PT_INST), 1);
    // Creations into empty space that are refused still end.
    sim->elements[PT_DUST].Enabled = 0;
    EXPECT_EQ(sim->FloodSpark(300, 300, PT_DUST, -1), 0);
}

TEST_F(EditParts, ClearRectRemovesParticlesWallsAndSigns)
{
    for (int x = 9; x <= 21; x++)
        Place(PT_DUST, x, 15);
    sim->wallMap[3][3] = WL_GRVTY;
    sim->elecMap[3][3] = 5;
    sim->wallMap[6][6] = WL_WALL;
    sim->signs.emplace_back(String("corner"), 20, 20, 0);
    sim->signs.emplace_back(String(""), 15, 15, 0);
    sim->signs.emplace_back(String("outside"), 21, 20, 0);
    // Lowered first so that the check below can tell that removing the gravity wall raised it.
    sim->Internals().gravityWallsChanged = false;
    // Both ends are included: 10 plus an extent of 10 covers 10 to 20, which is 11 pixels, so the
    // particles at 9 and 21 stay. Cell 3 (pixels 12 to 15) is inside and cell 6 (from 24) is
    // outside.
    sim->ClearRect(10, 10, 10, 10);
    EXPECT_EQ(At(9, 15), PT_DUST);
    EXPECT_EQ(At(21, 15), PT_DUST);
    for (int x = 10; x <= 20; x++)
        EXPECT_EQ(At(x, 15), 0);
    EXPECT_EQ(sim->wallMap[3][3], 0);
    EXPECT_EQ(sim->elecMap[3][3], 0);
    EXPECT_EQ(sim->wallMap[6][6], WL_WALL);
    EXPECT_TRUE(sim->Internals().gravityWallsChanged);
    // The sign at 20,20 goes and the one at 21,20 stays. The sign with empty text is kept although
    // it lies inside the rectangle.
    ASSERT_EQ(sim->signs.size(), 2u);
    EXPECT_EQ(sim->signs[0].text, String(""));
    EXPECT_EQ(sim->signs[1].text, String("outside"));
}

TEST_F(EditParts, WildCoordinatesAreHarmless)
{
    TestBrush huge({1 << 20, 1 << 20}, TestBrush::Ellipse);
    sim->CreateParts(INT_MAX, INT_MIN, PT_DUST, &huge, 0);
    sim->CreateParts(INT_MIN, INT_MIN, 0, &huge, 1);
    sim->CreateParts(10, 10, PT_DUST, nullptr, 0);
    EXPECT_EQ(Live(), 0);
    // Outside the field a plain creation reports 1, while the replace and delete modes report 0.
    EXPECT_EQ(sim->CreatePartsAt(INT_MIN, 5, PT_DUST, 0), 1);
    EXPECT_EQ(sim->CreatePartsAt(5, INT_MAX, 0, 1), 0);
    EXPECT_EQ(sim->CreatePartsAt(-1, -1, PT_DUST, 2), 0);

    // Far-off end points of a sane length walk across the field.
    sim->CreateLine(-100000, 5, 100000, 5, PT_DUST, &dot, 0);
    EXPECT_EQ(sim->elementCount[PT_DUST], XRES);
    // Absurd lengths are refused.
    sim->CreateLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, PT_DUST, &dot, 0);
    sim->CreateLineRadius(INT_MIN, 0, INT_MAX, 0, PT_DUST);
    EXPECT_EQ(sim->elementCount[PT_DUST], XRES);

    sim->CreateBox(INT_MIN, 10, INT_MAX, 10, PT_DUST, 0);
    // The box is clipped to the field and adds one full row, as does the radius call on row 20.
    // The box between them ends at x = -1 and adds nothing, which makes three rows.
    EXPECT_EQ(sim->elementCount[PT_DUST], 2 * XRES);
    sim->CreateBox(INT_MIN, INT_MIN, -1, INT_MAX, PT_DUST, 0);
    EXPECT_EQ(sim->CreatePartsRadius(300, 20, INT_MAX, 0, PT_DUST, 0), 0);
    EXPECT_EQ(sim->elementCount[PT_DUST], 3 * XRES);
    EXPECT_EQ(sim->CreatePartsRadius(INT_MAX, INT_MAX, 5, 5, PT_DUST, 0), 0);
    // A negative radius is an empty area and reports 1, whereas a huge one is clipped and reports
    // 0 for the pixels outside.
    EXPECT_EQ(sim->CreatePartsRadius(300, 30, INT_MIN, 2, PT_DUST, 0), 1);
    EXPECT_EQ(sim->CreatePartsRadius(300, 30, INT_MAX, INT_MAX, PT_LIGH, 0), 1);
    EXPECT_EQ(sim->CreatePartsRadius(300, 40, INT_MIN, INT_MIN, PT_TESC, 0), 1);
    EXPECT_EQ(sim->CreatePartsRadius(300, 40, INT_MAX, 0, PT_TESC, 0), 0);
    EXPECT_EQ(sim->elementCount[PT_TESC], XRES);

    // These arcs have no expectation of their own; the point is that absurd ends, steps and
    // jitters return at all.
    sim->CreateJaggedArc(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 10, INT_MAX, PT_DUST);
    sim->CreateJaggedArc(10, 100, 50, 100, 5, 0, PT_DUST);
    sim->CreateJaggedArc(10, 100, 50, 100, -3, 4, PT_DUST);
    sim->CreateJaggedArc(10, 100, 50, 100, INT_MAX, 4, PT_DUST);

    sim->ClearRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    sim->ClearRect(INT_MIN, INT_MIN, -5, -5);
    // Makes sure that particles are left, as otherwise the final check for zero would prove
    // nothing.
    EXPECT_GT(Live(), 0);
    // By plain arithmetic this rectangle ends at -1, just short of the field. The next call is the
    // one that covers it.
    sim->ClearRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    sim->ClearRect(0, 0, INT_MAX, INT_MAX);
    EXPECT_EQ(Live(), 0);
}

TEST_F(EditParts, JaggedArcJoinsItsEnds)
{
    // Both ends are drawn, so 100 to 160 is 61 pixels.
    sim->CreateJaggedArc(100, 100, 160, 100, 4, 1, PT_DUST);
    // A jitter of 1 displaces nothing: a straight line of 61 pixels.
    EXPECT_EQ(sim->elementCount[PT_DUST], 61);
    EXPECT_EQ(At(100, 100), PT_DUST);
    EXPECT_EQ(At(160, 100), PT_DUST);
}

// The arc's jitter comes from the field's seeded generator: the same seed draws the same arc, so a
// recorded session replays, and no generator is shared between fields or threads.
TEST_F(EditParts, JaggedArcDrawsFromTheSeededGenerator)
{
    auto arc = [this](uint32_t seed) {
        // Each call seeds again so that the generator starts from the same state; without this the
        // second arc would continue the sequence of the first. Clear keeps the earlier arc out of
        // the result.
        sim->Seed(seed);
        sim->Clear();
        sim->CreateJaggedArc(100, 200, 500, 220, 40, 30, PT_DUST);
        std::set<Pixel> drawn;
        for (int y = 0; y < YRES; y++)
            for (int x = 0; x < XRES; x++)
                if (At(x, y) == PT_DUST)
                    drawn.insert({x, y});
        return drawn;
    };
    const std::set<Pixel> first = arc(99);
    // From x = 100 to 500 there are 401 columns, so an arc without gaps has at least that many
    // pixels.
    EXPECT_GT(first.size(), 400u);
    EXPECT_EQ(arc(99), first) << "the same seed, the same arc";
    EXPECT_NE(arc(100), first) << "the jitter is drawn, not fixed";
}
