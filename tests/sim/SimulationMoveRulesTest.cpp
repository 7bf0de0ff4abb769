/*
 * Checks who may enter whose pixel, first in the can_move table and then in EvaluateMove, which
 * settles the table's open answers from the occupant's live state, the air pressure and the walls.
 * The table is built from the element records, so a changed record shows only after
 * BuildCanMoveTable has run again. Tests of EvaluateMove put particles straight into the records
 * and the map, ask for a code and move nothing. Where a loop clears the field, it also sets
 * nextSlot back to 0 so that Place starts again at the first record.
 */
#include <gtest/gtest.h>
#include <memory>
#include "sim/Air.h"
#include "sim/Simulation.h"

namespace
{
class SimulationMoveRulesTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    int nextSlot = 0;

    // Places a particle directly (position map and record), outside the creation rules.
    int Place(int type, int x, int y)
    {
        // Slots are handed out in order, without the free list, so the bookkeeping of free and
        // active slots does not follow. That is enough for EvaluateMove, which is asked about one
        // pixel at a time.
        int i = nextSlot++;
        Particle &p = sim->parts[i];
        p = Particle();
        p.type = type;
        p.x = float(x);
        p.y = float(y);
        sim->pmap[y][x] = PMAP(i, type);
        return i;
    }

    // Reads the current record, so a weight changed during a test is seen at once, while the table
    // keeps the old result until it is rebuilt.
    int Weight(int t) { return sim->elements[t].Weight; }
};
}

TEST_F(SimulationMoveRulesTest, TableSpecialRowsAndEntries)
{
    struct Case
    {
        // Code 0 blocks, 1 lets the mover take the pixel by displacing the occupant or being
        // swallowed, and 2 lets it in alongside the occupant. 3 means that the table cannot tell:
        // EvaluateMove then looks at the occupant's state, as with a VOID's filter or the life of
        // an LCRY.
        int mover, occupant, code;
    } cases[] = {
        // Empty destination.
        {PT_DUST, 0, 1}, {PT_WATR, 0, 1}, {PT_METL, 0, 1}, {PT_PHOT, 0, 1},
        {PT_STKM, 0, 2}, {PT_STKM2, 0, 2}, {PT_FIGH, 0, 2}, {PT_SPRK, 0, 0}, {PT_NONE, 0, 0},
        // The walking creatures: fluids, portals out and spawn points only.
        {PT_STKM, PT_WATR, 2}, {PT_FIGH, PT_GAS, 2}, {PT_STKM, PT_PRTO, 2}, {PT_STKM2, PT_SPAWN2, 2},
        {PT_STKM, PT_SPAWN, 2}, {PT_STKM, PT_DUST, 0}, {PT_STKM, PT_METL, 0},
        {PT_DUST, PT_STKM, 0}, {PT_WATR, PT_FIGH, 0}, {PT_SPRK, PT_WATR, 0},
        // Solids neither move into anything nor are entered by the table.
        {PT_METL, PT_WATR, 0}, {PT_DUST, PT_METL, 0}, {PT_WATR, PT_GEL, 0},
        // Holes swallow and voids decide later.
        {PT_DUST, PT_BHOL, 1}, {PT_METL, PT_NBHL, 1}, {PT_DUST, PT_VOID, 3}, {PT_WATR, PT_PVOD, 3},
        {PT_DUST, PT_INVIS, 3}, {PT_DUST, PT_CNCT, 0}, {PT_DUST, PT_EMBR, 0},
        // EMBR's row after the loop wrote into it.
        {PT_EMBR, 0, 1}, {PT_EMBR, PT_BHOL, 1}, {PT_EMBR, PT_VOID, 3}, {PT_EMBR, PT_PVOD, 3},
        {PT_EMBR, PT_INVIS, 3}, {PT_EMBR, PT_EMBR, 2}, {PT_EMBR, PT_NBHL, 0}, {PT_EMBR, PT_DUST, 0},
        // Energy particles.
        {PT_PHOT, PT_NEUT, 2}, {PT_PHOT, PT_WATR, 2}, {PT_PHOT, PT_GLAS, 2}, {PT_PHOT, PT_INVIS, 2},
        {PT_PHOT, PT_LCRY, 3}, {PT_PHOT, PT_GPMP, 3}, {PT_PHOT, PT_BIZR, 2}, {PT_PHOT, PT_VIBR, 1},
        {PT_ELEC, PT_LCRY, 2}, {PT_ELEC, PT_GLOW, 2}, {PT_ELEC, PT_BIZRS, 2}, {PT_ELEC, PT_DEUT, 1},
        {PT_NEUT, PT_CNCT, 2}, {PT_NEUT, PT_INVIS, 2}, {PT_GAMMA, PT_GOLD, 2}, {PT_GAMMA, PT_CNCT, 2},
        {PT_GAMMA, PT_GEL, 2}, {PT_PROT, PT_DEUT, 2},
        // GRVT passes nearly everything.
        {PT_GRVT, PT_METL, 2}, {PT_GRVT, 0, 2}, {PT_GRVT, PT_DMND, 0}, {PT_GRVT, PT_VOID, 3},
        {PT_GRVT, PT_VIBR, 1},
        // Single entries.
        {PT_DEST, PT_DMND, 0}, {PT_DEST, PT_CLNE, 0}, {PT_DEST, PT_PBCN, 0}, {PT_BIZR, PT_FILT, 2},
        {PT_BIZRG, PT_FILT, 2}, {PT_ANAR, PT_WHOL, 1}, {PT_ANAR, PT_NWHL, 1}, {PT_THDR, PT_THDR, 2},
        {PT_TRON, PT_SWCH, 3}, {PT_DUST, PT_SAWD, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << sim->elements[c.mover].Name.c_str() << " -> "
                                          << sim->elements[c.occupant].Name.c_str());
        // The table is read as the constructor left it, without a rebuild.
        EXPECT_EQ(sim->can_move[c.mover][c.occupant], c.code);
    }
}

TEST_F(SimulationMoveRulesTest, TableFollowsChangedWeightsWhenRebuilt)
{
    ASSERT_EQ(sim->can_move[PT_WATR][PT_DUST], 0);
    // One unit above dust is enough to reverse the earlier answer, because the rule compares the
    // two weights and asks for no margin.
    sim->elements[PT_WATR].Weight = Weight(PT_DUST) + 1;
    sim->BuildCanMoveTable();
    EXPECT_EQ(sim->can_move[PT_WATR][PT_DUST], 1);
}

TEST_F(SimulationMoveRulesTest, WeightRuleAndLiveStates)
{
    // The cases below rest on these weights. If the records changed, a 0 or 1 could come from the
    // weight rule and not from the special rule under test.
    ASSERT_GT(Weight(PT_STNE), Weight(PT_GEL));
    ASSERT_GT(Weight(PT_STNE), Weight(PT_CNCT));
    ASSERT_GT(Weight(PT_DEST), Weight(PT_NONE));
    ASSERT_GT(Weight(PT_BRCK), Weight(PT_DUST));

    struct Case
    {
        const char *what;
        int occupant;                // 0: empty pixel
        // Null keeps the default state. The pairs sit on either side of a limit: LCRY lets a
        // photon through at life 6 but not at 5, GPMP at 9 but not at 10. A VOID with a ctype
        // takes only that type, and tmp 1 turns this round so that it takes the others.
        void (*set)(Particle &);     // occupant state
        int mover;
        // For BRCK, a tmp2 of 1000 counts as loose and 0 as held in place. The -2 is a marker for
        // this table and is never written to a particle.
        int moverState;              // -2: no mover particle (i = -1); else the mover's tmp2
        int code;
    } cases[] = {
        {"empty, weight rule for DEST", 0, nullptr, PT_DEST, -2, 1},
        {"heavier onto GEL", PT_GEL, nullptr, PT_STNE, -2, 1},
        {"heavier onto CNCT keeps the table", PT_CNCT, nullptr, PT_STNE, -2, 0},
        {"CNCT never displaces", PT_DUST, nullptr, PT_CNCT, -2, 0},
        {"loose solid falls onto a lighter grain", PT_DUST, nullptr, PT_BRCK, 1000, 1},
        {"held solid stays", PT_DUST, nullptr, PT_BRCK, 0, 0},
        {"not-yet-created solid is not held", PT_DUST, nullptr, PT_BRCK, -2, 1},
        {"PHOT into a lit LCRY", PT_LCRY, [](Particle &p) { p.life = 6; }, PT_PHOT, -2, 2},
        {"PHOT into a dark LCRY", PT_LCRY, [](Particle &p) { p.life = 5; }, PT_PHOT, -2, 0},
        {"PHOT into an idle GPMP", PT_GPMP, [](Particle &p) { p.life = 9; }, PT_PHOT, -2, 2},
        {"PHOT into a powered GPMP", PT_GPMP, [](Particle &p) { p.life = 10; }, PT_PHOT, -2, 0},
        {"open VOID", PT_VOID, nullptr, PT_DUST, -2, 1},
        {"VOID for WATR lets WATR in", PT_VOID, [](Particle &p) { p.ctype = PT_WATR; }, PT_WATR, -2, 1},
        {"VOID for WATR stops DUST", PT_VOID, [](Particle &p) { p.ctype = PT_WATR; }, PT_DUST, -2, 0},
        {"inverted VOID stops WATR", PT_VOID, [](Particle &p) { p.ctype = PT_WATR; p.tmp = 1; }, PT_WATR, -2, 0},
        {"inverted VOID lets DUST in", PT_VOID, [](Particle &p) { p.ctype = PT_WATR; p.tmp = 1; }, PT_DUST, -2, 1},
        {"unpowered PVOD", PT_PVOD, nullptr, PT_DUST, -2, 0},
        {"powered PVOD", PT_PVOD, [](Particle &p) { p.life = 10; }, PT_DUST, -2, 1},
        {"NEUT into CNCT", PT_CNCT, nullptr, PT_NEUT, -2, 2},
        {"NEUT into CNCT holding gold", PT_CNCT, [](Particle &p) { p.ctype = PT_GOLD; }, PT_NEUT, -2, 0},
        {"NEUT into an empty pixel", 0, nullptr, PT_NEUT, -2, 1},
        {"TRON into an on SWCH", PT_SWCH, [](Particle &p) { p.life = 10; }, PT_TRON, -2, 2},
        {"TRON into an off SWCH", PT_SWCH, [](Particle &p) { p.life = 9; }, PT_TRON, -2, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        sim->Clear();
        nextSlot = 0;
        int mover = -1;
        if (c.moverState != -2)
        {
            // The mover stands far from the target on purpose: EvaluateMove gets the target pixel
            // and the type as arguments and uses the index just for the mover's own state.
            mover = Place(c.mover, 10, 10);
            sim->parts[mover].tmp2 = c.moverState;
        }
        if (c.occupant)
        {
            int o = Place(c.occupant, 50, 50);
            if (c.set)
                c.set(sim->parts[o]);
        }
        EXPECT_EQ(sim->EvaluateMove(c.mover, 50, 50, nullptr, mover), c.code);
    }
}

TEST_F(SimulationMoveRulesTest, InvisiblePassesOnlyUnderPressure)
{
    struct Case
    {
        int tmp;
        // The limit is the larger of 4 and tmp, and the pressure must exceed it in either
        // direction: 4.0 blocks and 4.1 passes, while with tmp 10 a pressure of 9.0 still blocks.
        float pressure;
        int code;
    } cases[] = {{0, 4.0f, 0}, {0, 4.1f, 2}, {0, -4.5f, 2}, {0, -4.0f, 0}, {10, 9.0f, 0}, {10, 10.5f, 2}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "tmp " << c.tmp << " pressure " << c.pressure);
        sim->Clear();
        nextSlot = 0;
        int o = Place(PT_INVIS, 50, 50);
        sim->parts[o].tmp = c.tmp;
        // The air grid has one cell for 4 x 4 pixels, so pixel (50, 50) reads cell (12, 12).
        sim->air->pressure[50 / 4][50 / 4] = c.pressure;
        EXPECT_EQ(sim->EvaluateMove(PT_DUST, 50, 50, nullptr, -1), c.code);
        EXPECT_EQ(sim->EvaluateMove(PT_PHOT, 50, 50, nullptr, -1), 2) << "PHOT passes at any pressure";
    }
}

TEST_F(SimulationMoveRulesTest, WallsStopTypes)
{
    struct Case
    {
        int wall;
        // Power matters to wall 2, which stops dust at 0 and opens at 1. Wall 200 has no rule and
        // stops nothing, while the types 600 and -3 name no element and are stopped.
        unsigned char elec;
        int type;
        bool stops;
    } cases[] = {
        {0, 0, PT_DUST, false},  {1, 0, PT_PHOT, true},   {2, 0, PT_DUST, true},   {2, 1, PT_DUST, false},
        {6, 0, PT_WATR, false},  {6, 0, PT_DUST, true},   {8, 0, PT_GAS, true},    {9, 0, PT_WATR, true},
        {10, 0, PT_DUST, false}, {10, 0, PT_WATR, true},  {13, 0, PT_GAS, false},  {13, 0, PT_DUST, true},
        {15, 0, PT_PHOT, false}, {15, 0, PT_DUST, true},  {12, 0, PT_DUST, false}, {16, 0, PT_DUST, false},
        {14, 0, PT_DUST, false}, {200, 0, PT_DUST, false}, {8, 0, 600, true},       {6, 0, -3, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "wall " << c.wall << " elec " << int(c.elec) << " type " << c.type);
        // Both the wall and its power are written anew in each case, so no Clear is needed between
        // them.
        sim->wallMap[12][12] = (unsigned char)c.wall;
        sim->elecMap[12][12] = c.elec;
        // Pixels 48 to 51 belong to cell 12, so (49, 50) looks at the cell set above.
        EXPECT_EQ(sim->WallStopsType(49, 50, c.type), c.stops);
    }
    EXPECT_TRUE(sim->WallStopsType(XRES + 10, 5, PT_DUST)) << "outside the grid";
}

TEST_F(SimulationMoveRulesTest, WallsInEvaluateMove)
{
    struct Case
    {
        const char *what;
        int wall;
        unsigned char elec;
        int occupant;
        // An unpowered e-hole answers 2 for an empty pixel, so that particles can gather there,
        // but still refuses one with metal in it. Powered, it leaves the ordinary 1 for empty
        // space.
        int code;
    } cases[] = {
        {"basic wall stops everything", 8, 0, 0, 0},
        {"unpowered e-hole takes an empty pixel", 12, 0, 0, 2},
        {"unpowered e-hole keeps a held occupant", 12, 0, PT_METL, 0},
        {"powered e-hole is an ordinary cell", 12, 1, 0, 1},
        {"liquid wall stops a grain", 6, 0, 0, 0},
        {"powered e-wall lets through", 2, 1, 0, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        sim->Clear();
        nextSlot = 0;
        sim->wallMap[12][12] = (unsigned char)c.wall;
        sim->elecMap[12][12] = c.elec;
        if (c.occupant)
            Place(c.occupant, 50, 50);
        EXPECT_EQ(sim->EvaluateMove(PT_DUST, 50, 50, nullptr, -1), c.code);
    }
    // A TRON meeting a switch is answered before the walls are looked at.
    sim->Clear();
    nextSlot = 0;
    sim->wallMap[12][12] = 8;
    int sw = Place(PT_SWCH, 50, 50);
    sim->parts[sw].life = 10;
    // Wall 8 alone would give 0, as the first case shows, so a 2 can only come from the switch
    // being asked first.
    EXPECT_EQ(sim->EvaluateMove(PT_TRON, 50, 50, nullptr, -1), 2);
}

TEST_F(SimulationMoveRulesTest, ReportsTheOccupantAndRefusesBadArguments)
{
    int o = Place(PT_DUST, 50, 50);
    sim->pmap[50][50] = PMAP(o, PT_WATR); // a stale type in the map: the record's type is reported
    // A value that no lookup here gives, so the checks below prove that the argument was written;
    // for an empty pixel inside the field it must become 0.
    unsigned rr = 12345;
    sim->EvaluateMove(PT_WATR, 50, 50, &rr, -1);
    EXPECT_EQ(rr, unsigned(PMAP(o, PT_DUST)));
    sim->EvaluateMove(PT_WATR, 51, 50, &rr, -1);
    EXPECT_EQ(rr, 0u);

    rr = 777;
    // The first pixel outside on each side; XRES and YRES are one past the last column and row.
    for (auto [x, y] : {std::pair{-1, 5}, {XRES, 5}, {5, -1}, {5, YRES}})
    {
        EXPECT_EQ(sim->EvaluateMove(PT_DUST, x, y, &rr, -1), 0);
        EXPECT_EQ(rr, 777u) << "not written outside the field";
    }
    // PT_NUM is one past the last type and -5 lies below the first, so neither may be used as an
    // index into the table.
    EXPECT_EQ(sim->EvaluateMove(PT_NUM, 51, 50, nullptr, -1), 0);
    EXPECT_EQ(sim->EvaluateMove(-5, 51, 50, nullptr, -1), 0);
    EXPECT_EQ(sim->EvaluateMove(PT_DUST, 51, 50, nullptr, MAX_PARTICLES + 7), 1) << "a wild mover index reads nothing";
}

// The table is built from the records' move rules: a rule changed in a record shows in the rebuilt table,
// a record a script makes carries none, and entries naming no element or no code are passed over.
TEST_F(SimulationMoveRulesTest, TableIsBuiltFromTheRecordsRules)
{
    // A type number whose record is filled in below as a script would do it, with its move rules
    // left at their defaults.
    constexpr int scripted = 300;
    struct Case
    {
        const char *what;
        // Gets the whole element array, so that a case can change the mover's record or the
        // occupant's. Null means that the added record alone is tested.
        void (*change)(Element *elements);
        int mover, occupant, code;
    } cases[] = {
        {"a column code of the occupant", [](Element *e) { e[PT_DUST].Move.IntoCode = 3; }, PT_WATR, PT_DUST, 3},
        {"the mover's last word", [](Element *e) { e[PT_WATR].Move.Overrides = {{PT_DUST, 2}}; }, PT_WATR,
         PT_DUST, 2},
        {"a walker", [](Element *e) { e[PT_DUST].Move.WalksWhereOpen = true; }, PT_DUST, PT_GAS, 2},
        {"the column pass comes after the walkers",
         [](Element *e) { e[PT_DUST].Move.WalksWhereOpen = true; }, PT_DUST, PT_BHOL, 1},
        {"passing by property", [](Element *e) { e[PT_PHOT].Move.PassesProperties = TYPE_PART; }, PT_PHOT,
         PT_DUST, 2},
        {"no sinking into what blocks like a solid", [](Element *e) { e[PT_WATR].Move.BlocksLikeSolid = true; },
         PT_DUST, PT_WATR, 0},
        {"everything but the exceptions",
         [](Element *e) {
             e[PT_DUST].Move.IntoAllCode = 2;
             e[PT_DUST].Move.IntoAllExcept = {PT_METL};
         },
         PT_DUST, PT_WATR, 2},
        {"an exception keeps its entry",
         [](Element *e) {
             // METL is excepted, so its entry stays at the 0 that dust onto metal has in the
             // unchanged table.
             e[PT_DUST].Move.IntoAllCode = 2;
             e[PT_DUST].Move.IntoAllExcept = {PT_METL};
         },
         PT_DUST, PT_METL, 0},
        {"entries naming no element or no code are passed over",
         [](Element *e) { e[PT_WATR].Move.Overrides = {{-1, 2}, {PT_NUM, 2}, {PT_DUST, 9}, {PT_DUST, -4}}; },
         PT_WATR, PT_DUST, 0},
        {"a start code out of range is the common one", [](Element *e) { e[PT_DUST].Move.StartCode = 40; },
         PT_DUST, PT_WATR, 1},
        {"a script's record into empty space", nullptr, scripted, 0, 1},
        {"a script's record by weight", nullptr, scripted, PT_WATR, 1},
        {"a script's record under the others' column codes", nullptr, scripted, PT_VOID, 3},
        {"the others meet a script's record by the common rules", nullptr, PT_DUST, scripted, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new Simulation for each case, because the changes are made to the element records and
        // would otherwise carry over into the next case.
        sim = std::make_unique<Simulation>();
        Element &added = sim->elements[scripted];
        added.Enabled = 1;
        added.Properties = TYPE_PART;
        // One above water makes the added element sink in water, yet leaves it lighter than dust.
        // Both are needed for the cases that expect 1 by weight, one with it as the mover and one
        // as the occupant.
        added.Weight = Weight(PT_WATR) + 1;
        if (c.change)
            c.change(sim->elements);
        // Must come after the records are filled in and changed, since the constructor has already
        // built a table from the old ones.
        sim->BuildCanMoveTable();
        EXPECT_EQ(sim->can_move[c.mover][c.occupant], c.code);
    }
}
