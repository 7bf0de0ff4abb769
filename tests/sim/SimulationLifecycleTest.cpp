/*
 * Checks how particles come into being, change type and disappear, and what the simulation's
 * bookkeeping holds after each step. CreatePart, ChangePartType and KillPart share the free list
 * threaded through the particles, the pmap and photons maps, the element counts and side records
 * such as those of fighters, the player and black holes; a test drives one of the calls and
 * inspects the rest. Several tests expect exact slot numbers, which works because each starts on a
 * new simulation whose free list is in ascending order. The others cover edge modes, portal
 * storage, name lookup, field sampling and what Clear resets or keeps.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "Created.h"

namespace
{
class SimulationLifecycle : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;

    void SetUp() override
    {
        // A new object per test restarts slot numbering at 0, and the fixed seed repeats the same
        // random draws on each run.
        sim = std::make_unique<Simulation>();
        sim->Seed(1234);
    }

    int Count(int type) const { return sim->elementCount[type]; }
    int FreeSlots() const
    {
        int n = 0;
        // A free slot keeps the index of the next free one in its life field, and a negative value
        // ends the list. The bound on n stops the walk if the links ever form a loop; the result
        // is then MAX_PARTICLES + 1, more than a proper list can hold.
        for (int k = sim->Internals().firstFreeIndex; k >= 0 && k < MAX_PARTICLES && n <= MAX_PARTICLES; k = sim->parts[k].life)
            ++n;
        return n;
    }
};
}

TEST_F(SimulationLifecycle, FreshFieldIsEmpty)
{
    EXPECT_EQ(sim->Internals().firstFreeIndex, 0);
    EXPECT_EQ(sim->lastActiveIndex, 0);
    // ASSERT ends the test at the first bad slot instead of reporting each of them.
    for (int k = 0; k < MAX_PARTICLES; k++)
        ASSERT_EQ(sim->parts[k].type, 0) << k;
    // Slot 0 links to slot 1 and the last slot closes the list with -1.
    EXPECT_EQ(sim->parts[0].life, 1);
    EXPECT_EQ(sim->parts[MAX_PARTICLES - 1].life, -1);
    EXPECT_EQ(sim->lifeSpeed, 1);
    EXPECT_EQ(sim->Internals().portalOffsetX[0], -1);
    EXPECT_EQ(sim->Internals().portalOffsetY[3], 0);
    EXPECT_EQ(sim->player.spawnIndex, -1);
    EXPECT_EQ(sim->tools.size(), 8u);
    EXPECT_EQ(sim->wallTypes.size(), size_t(WALL_TYPE_COUNT));
    EXPECT_EQ(sim->menuSections.size(), size_t(MENU_SECTION_COUNT));
    EXPECT_EQ(sim->lifeTypeMenu.size(), size_t(LIFE_TYPE_COUNT));
    // No portal is in use, so no portal storage is held.
    EXPECT_EQ(sim->Internals().portalParticles.AllocatedChannels(), 0);
}

TEST_F(SimulationLifecycle, IndicesAreHandedOutInOrderAndReusedLastFreedFirst)
{
    for (int k = 0; k < 8; k++)
        ASSERT_EQ(sim->CreatePart(-1, 10 + k, 20, PT_DUST), k);
    EXPECT_EQ(sim->lastActiveIndex, 7);
    // A map entry packs index and type into one value. Column 13 was the fourth pixel filled,
    // starting from 10, so it names particle 3.
    EXPECT_EQ(sim->pmap[20][13], PMAP(3, PT_DUST));
    EXPECT_EQ(Count(PT_DUST), 8);

    sim->KillPart(3);
    sim->KillPart(5);
    EXPECT_EQ(sim->parts[5].type, 0);
    EXPECT_EQ(sim->pmap[20][15], 0);
    EXPECT_EQ(Count(PT_DUST), 6);
    // Freed slots go to the head of the list: after killing 3 and then 5 it reads 5, 3, 8, and the
    // next three creations take them in that order.
    EXPECT_EQ(sim->CreatePart(-1, 40, 40, PT_STNE), 5);
    EXPECT_EQ(sim->CreatePart(-1, 41, 40, PT_STNE), 3);
    EXPECT_EQ(sim->CreatePart(-1, 42, 40, PT_STNE), 8);

    // Killing a free slot again does not put it on the list twice.
    sim->KillPart(6);
    sim->KillPart(6);
    EXPECT_EQ(sim->CreatePart(-1, 43, 40, PT_STNE), 6);
    // With slot 6 listed twice this creation would get 6 again; 9 shows that the list went on
    // where it had stopped.
    EXPECT_EQ(sim->CreatePart(-1, 44, 40, PT_STNE), 9);
}

TEST_F(SimulationLifecycle, EnergyParticlesLiveInThePhotonMap)
{
    int d = sim->CreatePart(-1, 30, 30, PT_DMND);
    // Asked for with -3 on a pixel the diamond already holds, so afterwards the same position has
    // an entry in each of the two maps.
    int p = sim->CreatePart(-3, 30, 30, PT_PHOT);
    ASSERT_GE(p, 0);
    EXPECT_EQ(sim->photons[30][30], PMAP(p, PT_PHOT));
    EXPECT_EQ(sim->pmap[30][30], PMAP(d, PT_DMND));
    EXPECT_TRUE(sim->PositionHoldsType(30, 30, PT_PHOT));
    EXPECT_TRUE(sim->PositionHoldsType(30, 30, PT_DMND));
    // Type 0 is not reported as held, even where the pixel is occupied.
    EXPECT_FALSE(sim->PositionHoldsType(30, 30, 0));
    sim->DeletePartAt(30, 30); // the photon first
    EXPECT_EQ(sim->photons[30][30], 0);
    EXPECT_EQ(sim->pmap[30][30], PMAP(d, PT_DMND));
}

TEST_F(SimulationLifecycle, RefusedCreations)
{
    // The first four cases are refused for their position, each beyond a different side of the
    // field. The last four use a valid position, so the type alone is the reason.
    struct Case
    {
        int x, y, type;
    } cases[] = {
        {612, 10, PT_DUST}, {10, 384, PT_DUST}, {-1, 10, PT_DUST}, {10, -1, PT_DUST},
        {10, 10, 146}, {10, 10, 300}, {10, 10, PT_NUM}, {10, 10, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sim->CreatePart(-1, c.x, c.y, c.type), -1) << c.x << "," << c.y << " type " << c.type;
    EXPECT_EQ(sim->CreatePart(-3, 700, 10, PT_DUST), -1);
    // MAX_PARTICLES is one past the last slot, and -7 is none of the negative requests -1, -2 and
    // -3 used in these tests.
    EXPECT_EQ(sim->CreatePart(MAX_PARTICLES, 10, 10, PT_DUST), -1);
    EXPECT_EQ(sim->CreatePart(-7, 10, 10, PT_DUST), -1);
    // Re-creating a slot that holds no particle would hand it out twice.
    EXPECT_EQ(sim->CreatePart(17, 10, 10, PT_DUST), -1);
    // The head of the free list has not moved, so none of the refusals above used up a slot.
    EXPECT_EQ(sim->Internals().firstFreeIndex, 0);

    // There can be one spawn point of each kind at a time. The second is refused at a different,
    // empty pixel, and asking with -3 instead of -1 makes no difference.
    ASSERT_GE(sim->CreatePart(-1, 50, 50, PT_SPAWN), 0);
    EXPECT_EQ(sim->CreatePart(-1, 60, 50, PT_SPAWN), -1);
    ASSERT_GE(sim->CreatePart(-1, 50, 60, PT_SPAWN2), 0);
    EXPECT_EQ(sim->CreatePart(-3, 60, 60, PT_SPAWN2), -1);

    // A pixel that holds a particle the mover cannot share.
    ASSERT_GE(sim->CreatePart(-1, 70, 70, PT_METL), 0);
    EXPECT_EQ(sim->CreatePart(-1, 70, 70, PT_DUST), -1);

    // Type 0 is no particle, whichever way it is asked for: no slot is taken, no map entry written, and a
    // particle asked to become it stays as it was.
    const int live = sim->CreatePart(-1, 80, 80, PT_DUST);
    ASSERT_GE(live, 0);
    // Both values are needed: the head alone would not reveal a slot lost further down the list,
    // and the length alone would not reveal a changed order at the front.
    const int free = sim->Internals().firstFreeIndex, slots = FreeSlots();
    for (int p : {-1, -2, -3, live})
    {
        EXPECT_EQ(sim->CreatePart(p, 90, 90, 0), -1) << p;
        EXPECT_EQ(sim->CreatePart(p, 90, 90, PT_NUM + 5), -1) << p;
    }
    EXPECT_EQ(sim->pmap[90][90], 0);
    EXPECT_EQ(sim->pmap[80][80], PMAP(live, PT_DUST));
    EXPECT_EQ(sim->Internals().firstFreeIndex, free);
    EXPECT_EQ(FreeSlots(), slots);
}

// A creature that may not be created takes no slot and leaves the particle it was to replace alone: a
// brush dab of figures while one is out must not starve the frame's other creations.
TEST_F(SimulationLifecycle, RefusedCreaturesTakeNoSlot)
{
    // One figure of each kind and the full number of fighters are created first, so that each
    // creature type is at its limit when the refusals are tried.
    const int figure = sim->CreatePart(-1, 300, 200, PT_STKM);
    ASSERT_GE(figure, 0);
    ASSERT_GE(sim->CreatePart(-1, 320, 200, PT_STKM2), 0);
    int fighter = -1;
    for (int k = 0; k < MAX_FIGHTERS; k++)
    {
        // Fighters stand 5 pixels apart with 100 to a row, so no two ask for the same pixel;
        // number 99 lands on (505, 50).
        fighter = sim->CreatePart(-1, 10 + 5 * (k % 100), 50 + 20 * (k / 100), PT_FIGH);
        ASSERT_GE(fighter, 0) << k;
    }
    const int dust = sim->CreatePart(-1, 400, 300, PT_DUST);
    ASSERT_GE(dust, 0);

    // Taken after the last successful creation, so any later difference must come from a refused
    // request.
    const int free = sim->Internals().firstFreeIndex, slots = FreeSlots();
    for (int type : {PT_STKM, PT_STKM2, PT_FIGH})
    {
        SCOPED_TRACE(type);
        for (int y = 250; y <= 290; y++) // a radius-20 square dab: 1,681 refusals
            for (int x = 100; x <= 140; x++)
                ASSERT_EQ(sim->CreatePart(-2, x, y, type), -1);
        EXPECT_EQ(sim->CreatePart(-1, 200, 300, type), -1);
        EXPECT_EQ(sim->CreatePart(-3, 200, 300, type), -1);
        // Naming an occupied slot asks for the dust to be replaced. The limit has to be checked
        // before the old particle is touched, or the dust would be gone although nothing took its
        // place.
        EXPECT_EQ(sim->CreatePart(dust, 400, 300, type), -1);
        EXPECT_EQ(sim->parts[dust].type, PT_DUST);
        EXPECT_EQ(sim->pmap[300][400], PMAP(dust, PT_DUST));
    }
    EXPECT_EQ(sim->Internals().firstFreeIndex, free);
    EXPECT_EQ(FreeSlots(), slots);
    EXPECT_EQ(sim->Internals().fighterCount, MAX_FIGHTERS);

    // A creature re-created in its own slot frees its record first, so that is no refusal.
    EXPECT_EQ(sim->CreatePart(figure, 305, 200, PT_STKM), figure);
    EXPECT_EQ(sim->CreatePart(fighter, 300, 300, PT_FIGH), fighter);
    // Releasing the old record and claiming a new one cancel out, so the count is back at the
    // limit.
    EXPECT_EQ(sim->Internals().fighterCount, MAX_FIGHTERS);
}

TEST_F(SimulationLifecycle, StickmanBringsItsSpawnPoint)
{
    // This one call takes two slots, one for the figure and one for the spawn point that appears
    // with it.
    int s = sim->CreatePart(-1, 100, 100, PT_STKM);
    ASSERT_GE(s, 0);
    EXPECT_EQ(sim->parts[s].life, 100);
    EXPECT_EQ(sim->player.spawned, 1);
    int spawn = sim->player.spawnIndex;
    ASSERT_GE(spawn, 0);
    EXPECT_EQ(sim->parts[spawn].type, PT_SPAWN);
    // The creature is in neither map; its spawn point holds the pixel.
    EXPECT_EQ(sim->pmap[100][100], PMAP(spawn, PT_SPAWN));
    // Leg positions are set relative to the creation point (100, 100): the first pair lies at -1
    // and +6 from it, the pair at index 12 at +3 and +12.
    EXPECT_EQ(sim->player.legs[0], 99.0f);
    EXPECT_EQ(sim->player.legs[1], 106.0f);
    EXPECT_EQ(sim->player.legs[12], 103.0f);
    EXPECT_EQ(sim->player.legs[13], 112.0f);

    // A second one is refused without taking a slot.
    int before = sim->Internals().firstFreeIndex;
    EXPECT_EQ(sim->CreatePart(-1, 200, 100, PT_STKM), -1);
    // The slot at the head of the list is still empty, and the head still points to it.
    EXPECT_EQ(sim->parts[before].type, 0);
    EXPECT_EQ(sim->Internals().firstFreeIndex, before);

    sim->KillPart(s);
    EXPECT_EQ(sim->player.spawned, 0);
    // The spawn point is a particle of its own and outlives the figure; killing it is what resets
    // spawnIndex here.
    sim->KillPart(spawn);
    EXPECT_EQ(sim->player.spawnIndex, -1);
}

TEST_F(SimulationLifecycle, SparkOnConductors)
{
    int m = sim->CreatePart(-1, 80, 80, PT_METL);
    ASSERT_GE(m, 0);
    float t0 = sim->parts[m].temp;
    // A spark takes no slot of its own. The conductor at the pixel is turned into SPRK in place,
    // its index is returned, its former type is kept in ctype and it becomes 10 degrees warmer.
    EXPECT_EQ(sim->CreatePart(-1, 80, 80, PT_SPRK), m);
    EXPECT_EQ(sim->parts[m].type, PT_SPRK);
    EXPECT_EQ(sim->parts[m].life, 4);
    EXPECT_EQ(sim->parts[m].ctype, PT_METL);
    EXPECT_EQ(sim->parts[m].temp, t0 + 10.0f);
    EXPECT_EQ(sim->pmap[80][80], PMAP(m, PT_SPRK));

    EXPECT_EQ(sim->CreatePart(-1, 81, 80, PT_SPRK), -1); // empty pixel

    int busy = sim->CreatePart(-1, 82, 80, PT_METL);
    ASSERT_GE(busy, 0);
    // A conductor with life left does not accept a spark, so the same request that worked on the
    // first METL fails here.
    sim->parts[busy].life = 2;
    EXPECT_EQ(sim->CreatePart(-1, 82, 80, PT_SPRK), -1);

    int w = sim->CreatePart(-1, 83, 80, PT_WIRE);
    ASSERT_GE(w, 0);
    // WIRE also returns its own index but does not change type; the spark is noted as ctype 1.
    EXPECT_EQ(sim->CreatePart(-1, 83, 80, PT_SPRK), w);
    EXPECT_EQ(sim->parts[w].type, PT_WIRE);
    EXPECT_EQ(sim->parts[w].ctype, 1);

    // With legacyHeat on, sparking leaves the temperature as it was, in contrast to the 10 degrees
    // added above.
    sim->legacyHeat = 1;
    int cold = sim->CreatePart(-1, 84, 80, PT_METL);
    ASSERT_GE(cold, 0);
    float t1 = sim->parts[cold].temp;
    EXPECT_EQ(sim->CreatePart(-1, 84, 80, PT_SPRK), cold);
    EXPECT_EQ(sim->parts[cold].temp, t1);
}

TEST_F(SimulationLifecycle, BrushSetsTheCtypeOfCloners)
{
    int c = sim->CreatePart(-1, 90, 90, PT_CLNE);
    ASSERT_GE(c, 0);
    // The brush request -2 on a cloner sets what it clones and makes no particle. The return value
    // is therefore -1 although the call had an effect, so -1 alone does not mean that nothing
    // changed.
    EXPECT_EQ(sim->CreatePart(-2, 90, 90, PT_WATR), -1);
    EXPECT_EQ(sim->parts[c].ctype, PT_WATR);
    // The cloner's ctype is taken up by the element, so the life type 5 goes into tmp.
    EXPECT_EQ(sim->CreatePart(-2, 90, 90, PT_LIFE, 5), -1);
    EXPECT_EQ(sim->parts[c].ctype, PT_LIFE);
    EXPECT_EQ(sim->parts[c].tmp, 5);

    int cray = sim->CreatePart(-1, 91, 90, PT_CRAY);
    ASSERT_GE(cray, 0);
    EXPECT_EQ(sim->CreatePart(-2, 91, 90, PT_LIGH), -1);
    // CRAY packs a number beside the type, 30 in the case of LIGH, and takes over that element's
    // default temperature.
    EXPECT_EQ(sim->parts[cray].ctype, PMAP(30, PT_LIGH));
    EXPECT_EQ(sim->parts[cray].temp, sim->elements[PT_LIGH].Temperature);

    // A plain occupant takes nothing.
    int d = sim->CreatePart(-1, 92, 90, PT_DMND);
    ASSERT_GE(d, 0);
    EXPECT_EQ(sim->CreatePart(-2, 92, 90, PT_WATR), -1);
    EXPECT_EQ(sim->parts[d].ctype, 0);
}

TEST_F(SimulationLifecycle, EdgeModesSetUpTheBorder)
{
    // Visits each cell once, so a corner that belongs to both a row and a column is counted once.
    auto borderCount = [&](int wall) {
        int n = 0;
        for (int cy = 0; cy < CELL_ROWS; cy++)
            for (int cx = 0; cx < CELL_COLUMNS; cx++)
                if ((cy == 0 || cx == 0 || cy == CELL_ROWS - 1 || cx == CELL_COLUMNS - 1) && sim->wallMap[cy][cx] == wall)
                    n++;
        return n;
    };
    sim->wallMap[10][10] = WL_FAN;
    // Mode 1 comes before 0, 2 and 5, so that there are walls on the border for those modes to
    // take away. Modes outside the range, such as 5 and -3, are stored as 0.
    struct Case
    {
        int mode, stored, wall;
    } cases[] = {{1, 1, WL_WALL}, {0, 0, 0}, {1, 1, WL_WALL}, {2, 2, 0}, {1, 1, WL_WALL}, {5, 0, 0}, {-3, 0, 0}};
    for (const Case &c : cases)
    {
        sim->ApplyEdgeMode(c.mode);
        EXPECT_EQ(sim->edgeMode, c.stored) << c.mode;
        // Two full rows plus two columns without their end cells, which the rows already include;
        // this comes to the 494 used further down.
        EXPECT_EQ(borderCount(c.wall), 2 * CELL_COLUMNS + 2 * (CELL_ROWS - 2)) << c.mode;
        EXPECT_EQ(sim->wallMap[10][10], WL_FAN); // inner cells are left alone
    }
    // The field is set directly, without ApplyEdgeMode, so the walls found afterwards must have
    // been put up by Clear. Unlike a mode change, Clear also wipes the inner cells.
    sim->edgeMode = 1;
    sim->Clear();
    EXPECT_EQ(borderCount(WL_WALL), 494);
    EXPECT_EQ(sim->wallMap[10][10], 0);
    // Clear corrects a mode out of range as well: 9 becomes 0, and the walls left from mode 1 are
    // gone.
    sim->edgeMode = 9;
    sim->Clear();
    EXPECT_EQ(sim->edgeMode, 0);
    EXPECT_EQ(borderCount(0), 494);
}

TEST_F(SimulationLifecycle, FightersAreLimitedToOneHundred)
{
    for (int k = 0; k < MAX_FIGHTERS; k++)
    {
        int f = sim->CreatePart(-1, 10 + 5 * (k % 100), 50 + 20 * (k / 100), PT_FIGH);
        ASSERT_GE(f, 0) << k;
        // A fighter's tmp is the number of its record. Records are given out from the lowest, so
        // fighter k gets record k.
        EXPECT_EQ(sim->parts[f].tmp, k);
        EXPECT_EQ(sim->fighters[k].element, PT_DUST);
    }
    EXPECT_EQ(sim->Internals().fighterCount, 100);
    EXPECT_EQ(sim->CreatePart(-1, 300, 300, PT_FIGH), -1);
    EXPECT_EQ(sim->Internals().fighterCount, 100);

    // Freeing one record makes exactly that one available again.
    sim->KillPart(42);
    EXPECT_EQ(sim->Internals().fighterCount, 99);
    int again = sim->CreatePart(-1, 300, 300, PT_FIGH);
    ASSERT_GE(again, 0);
    // All other records are still taken, so the new fighter can only receive number 42.
    EXPECT_EQ(sim->parts[again].tmp, 42);
}

TEST_F(SimulationLifecycle, FighterRecordsAreReleasedOnlyByTheirOwnParticle)
{
    int real = sim->CreatePart(-1, 100, 100, PT_FIGH);
    ASSERT_GE(real, 0);
    ASSERT_EQ(sim->parts[real].tmp, 0);
    ASSERT_EQ(sim->Internals().fighterCount, 1);

    // A particle changed into FIGH that carries the same number claims nothing and frees nothing.
    int impostor = sim->CreatePart(-1, 120, 100, PT_DUST);
    ASSERT_GE(impostor, 0);
    // The same number as the real fighter's record, so a removal that trusted tmp alone would
    // release a record still in use.
    sim->parts[impostor].tmp = 0;
    // False means that the particle still exists after the call; true is returned when the change
    // removed it.
    EXPECT_FALSE(sim->ChangePartType(impostor, 120, 100, PT_FIGH));
    sim->KillPart(impostor);
    EXPECT_EQ(sim->fighters[0].spawned, 1);
    EXPECT_EQ(sim->Internals().fighterCount, 1);

    // Numbers outside the record range touch no record, whether through removal, re-creation or change.
    for (int tmp : {100, 150, 255, 256 + 0, -1, -256})
    {
        SCOPED_TRACE(tmp);
        int odd = sim->CreatePart(-1, 140, 100, PT_DUST);
        ASSERT_GE(odd, 0);
        // The values sit just past the last record or further out on either side. Both 256 and
        // -256 would shrink to 0 if cut down to a byte, and so name the real fighter's record.
        sim->parts[odd].tmp = tmp;
        EXPECT_FALSE(sim->ChangePartType(odd, 140, 100, PT_FIGH));
        EXPECT_FALSE(sim->ChangePartType(odd, 140, 100, PT_DUST));
        // Writing the type directly yields a FIGH that never claimed a record. It is done twice,
        // because re-creation and removal are separate ways of giving one up.
        sim->parts[odd].type = PT_FIGH;
        EXPECT_EQ(sim->CreatePart(odd, 140, 100, PT_STNE), odd);
        sim->parts[odd].type = PT_FIGH;
        sim->KillPart(odd);
        EXPECT_EQ(sim->fighters[0].spawned, 1);
        EXPECT_EQ(sim->Internals().fighterCount, 1);
    }

    sim->KillPart(real);
    EXPECT_EQ(sim->fighters[0].spawned, 0);
    EXPECT_EQ(sim->Internals().fighterCount, 0);

    // The count never wraps below zero, however often a record is named.
    int ghost = sim->CreatePart(-1, 160, 100, PT_DUST);
    ASSERT_GE(ghost, 0);
    // Record 0 was released with the real fighter just above, so this particle names a record that
    // nobody holds and the count is already zero.
    sim->parts[ghost].tmp = 0;
    sim->parts[ghost].type = PT_FIGH;
    sim->KillPart(ghost);
    EXPECT_EQ(sim->Internals().fighterCount, 0);
}

TEST_F(SimulationLifecycle, ChangePartType)
{
    int d = sim->CreatePart(-1, 20, 20, PT_DUST);
    ASSERT_GE(d, 0);
    // A rejected request returns false just as a successful change does, so the type is checked
    // afterwards to show that nothing happened.
    EXPECT_FALSE(sim->ChangePartType(MAX_PARTICLES, 20, 20, PT_STNE));
    EXPECT_FALSE(sim->ChangePartType(d, 20, 20, PT_NUM));
    EXPECT_FALSE(sim->ChangePartType(d, XRES, 20, PT_STNE));
    EXPECT_EQ(sim->parts[d].type, PT_DUST);

    // Turning matter into an energy particle moves its entry from pmap to photons, and the change
    // to STNE moves it back. An entry left in the old map would make one particle appear in both.
    EXPECT_FALSE(sim->ChangePartType(d, 20, 20, PT_PHOT));
    EXPECT_EQ(sim->photons[20][20], PMAP(d, PT_PHOT));
    EXPECT_EQ(sim->pmap[20][20], 0);
    EXPECT_FALSE(sim->ChangePartType(d, 20, 20, PT_STNE));
    EXPECT_EQ(sim->pmap[20][20], PMAP(d, PT_STNE));
    EXPECT_EQ(sim->photons[20][20], 0);
    // The counts move with the type, so DUST drops to zero as STNE rises to one.
    EXPECT_EQ(Count(PT_STNE), 1);
    EXPECT_EQ(Count(PT_DUST), 0);

    EXPECT_TRUE(sim->ChangePartType(d, 20, 20, 146)); // disabled: removed
    EXPECT_EQ(sim->parts[d].type, 0);
    EXPECT_FALSE(sim->ChangePartType(d, 20, 20, PT_STNE)); // free slot

    int s = sim->CreatePart(-1, 30, 30, PT_SPAWN);
    ASSERT_GE(s, 0);
    // The limit of one spawn point does not exempt the particle being changed, so turning it into
    // its own type removes it and returns true.
    EXPECT_TRUE(sim->ChangePartType(s, 30, 30, PT_SPAWN)); // counts itself
    EXPECT_EQ(sim->parts[s].type, 0);
}

// The hole flag of a black hole's pixel leaves with the black hole however it goes: removed, re-created
// in its slot as something else, or changed into another type.
TEST_F(SimulationLifecycle, BlackHoleFlagLeavesWithTheBlackHole)
{
    struct Case
    {
        const char *what;
        // Reports whether the call gave the result expected of it. CreatePart returns the slot on
        // success, ChangePartType returns false when the particle lives on and is therefore
        // negated, and KillPart has no result to check.
        bool (*leave)(Simulation &sim, int i);
        bool flagStays;
    };
    const Case cases[] = {
        {"removed", [](Simulation &s, int i) { s.KillPart(i); return true; }, false},
        {"re-created as DUST", [](Simulation &s, int i) { return s.CreatePart(i, 50, 50, PT_DUST) == i; }, false},
        {"changed into DUST", [](Simulation &s, int i) { return !s.ChangePartType(i, 50, 50, PT_DUST); }, false},
        {"re-created as NBHL", [](Simulation &s, int i) { return s.CreatePart(i, 50, 50, PT_NBHL) == i; }, true},
        {"changed into NBHL", [](Simulation &s, int i) { return !s.ChangePartType(i, 50, 50, PT_NBHL); }, true},
    };
    for (const Case &c : cases)
    {
        sim->Clear();
        int hole = sim->CreatePart(-1, 50, 50, PT_NBHL);
        ASSERT_GE(hole, 0) << c.what;
        // Without this check the cases that expect no flag at the end would pass even if none had
        // ever been set.
        ASSERT_TRUE(sim->Internals().blackHoleMap[50][50]) << c.what;
        EXPECT_TRUE(c.leave(*sim, hole)) << c.what;
        EXPECT_EQ(bool(sim->Internals().blackHoleMap[50][50]), c.flagStays) << c.what;
    }
    // A black hole re-created elsewhere takes its flag along.
    sim->Clear();
    int hole = sim->CreatePart(-1, 50, 50, PT_NBHL);
    ASSERT_GE(hole, 0);
    // Same slot, new pixel: the flag has to be cleared at the old position and set at (60, 50),
    // which is [50][60] in the map.
    EXPECT_EQ(sim->CreatePart(hole, 60, 50, PT_NBHL), hole);
    EXPECT_FALSE(sim->Internals().blackHoleMap[50][50]);
    EXPECT_TRUE(sim->Internals().blackHoleMap[50][60]);
}

TEST_F(SimulationLifecycle, KillingAFreeSlotOnlyClearsEntriesThatNameIt)
{
    int a = sim->CreatePart(-1, 40, 40, PT_DUST);
    sim->KillPart(a);
    // Something else now stands where the free slot's position points.
    int b = sim->CreatePart(-1, 40, 41, PT_DUST);
    // The slot just freed is handed out again, so from here on a and b name the same one.
    ASSERT_EQ(b, a);
    sim->parts[b].type = 0; // freed without the list, as some element code does
    // The two maps are set up differently on purpose: pmap names particle 77, which must be left
    // alone, while photons names the free slot itself and must be cleared.
    sim->pmap[41][40] = PMAP(77, PT_DUST);
    sim->photons[41][40] = PMAP(b, PT_PHOT);
    int head = sim->Internals().firstFreeIndex;
    sim->KillPart(b);
    EXPECT_EQ(sim->pmap[41][40], PMAP(77, PT_DUST));
    EXPECT_EQ(sim->photons[41][40], 0);
    // The slot already has type 0, so killing it does not put it on the free list.
    EXPECT_EQ(sim->Internals().firstFreeIndex, head);
    EXPECT_EQ(sim->parts[b].type, 0);
    // A position off the field is no map entry at all.
    sim->parts[b].x = -50.0f;
    sim->KillPart(b);
    // NaN fails every comparison, so a test of the form x < 0 or x >= XRES would let it through to
    // the map index. There is nothing to compare afterwards; the calls only have to return.
    sim->parts[b].x = std::nanf("");
    sim->KillPart(b);
}

TEST_F(SimulationLifecycle, PerTypeInitialValues)
{
    sim->brokenState = true;
    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 10, 10, PT_METL))].tmp2, 1000);
    sim->brokenState = false;
    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 11, 10, PT_METL))].tmp2, 0);

    int life = sim->CreatePart(-1, 12, 10, PT_LIFE, 5);
    ASSERT_GE(life, 0);
    EXPECT_EQ(sim->parts[life].ctype, 5);
    // The rule table is read one row further on than the life type, so type 5 uses row 6. A cell
    // starts with the rule's number of states less one.
    EXPECT_EQ(sim->parts[life].tmp, sim->Internals().lifeRules[6 * LIFE_RULE_COLUMNS + LIFE_RULE_STATES] - 1);
    int plain = sim->CreatePart(-1, 13, 10, PT_LIFE, -1);
    ASSERT_GE(plain, 0);
    EXPECT_EQ(sim->parts[plain].ctype, -1);
    // Without a life type the cell starts at 1, the same value a two-state rule gives.
    EXPECT_EQ(sim->parts[plain].tmp, 1);
    int lote = sim->CreatePart(-1, 14, 10, PT_LIFE, 19);
    ASSERT_GE(lote, 0);
    EXPECT_EQ(sim->parts[lote].tmp, 3);

    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 15, 10, PT_WATR))].tmp, 0x6666666);
    // The requested 999 is capped at 300.
    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 16, 10, PT_TESC, 999))].tmp, 300);
    int soap = sim->CreatePart(-1, 17, 10, PT_SOAP);
    ASSERT_GE(soap, 0);
    EXPECT_EQ(sim->parts[soap].tmp, -1);
    EXPECT_EQ(sim->parts[soap].tmp2, -1);

    // Pressure is held per cell, not per pixel, hence the division by CELL. GLAS records the
    // pressure at its position when it is created.
    sim->pressure[20 / CELL][20 / CELL] = 3.5f;
    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 20, 20, PT_GLAS))].pavg[1], 3.5f);

    int nbhl = sim->CreatePart(-1, 30, 30, PT_NBHL);
    EXPECT_EQ(sim->Internals().blackHoleMap[30][30], 1);
    sim->KillPart(nbhl);
    EXPECT_EQ(sim->Internals().blackHoleMap[30][30], 0);

    int e = sim->CreatePart(-1, 40, 40, PT_ETRD);
    // The count follows creation and removal of an idle ETRD, going up to 1 and back to 0.
    EXPECT_EQ(sim->Internals().etrdIdleCount, 1);
    sim->KillPart(e);
    EXPECT_EQ(sim->Internals().etrdIdleCount, 0);

    for (int k = 0; k < 20; k++)
    {
        int n = sim->CreatePart(-1, 50 + k, 50, PT_NEUT);
        ASSERT_GE(n, 0);
        // The speed lies between 128/127, about 1.008, and 255/127, about 2.008, with a small
        // margin for float rounding. Both speed and life are drawn at random, so 20 particles are
        // checked against the limits instead of exact values.
        float speed = std::hypot(sim->parts[n].vx, sim->parts[n].vy);
        EXPECT_GE(speed, 128.0f / 127.0f - 1e-4f);
        EXPECT_LE(speed, 255.0f / 127.0f + 1e-4f);
        EXPECT_GE(sim->parts[n].life, 480);
        EXPECT_LE(sim->parts[n].life, 959);
    }
}

TEST_F(SimulationLifecycle, GranularTint)
{
    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 10, 10, PT_SAND))].dcolour, 0u);
    sim->prettyZozuve = 1;
    for (int s : {-20, 0, 20})
    {
        sim->Internals().sandColour = s;
        for (int k = 0; k < 50; k++)
        {
            // The row depends on s, giving 20, 40 and 60, so that no pass meets pixels filled by
            // an earlier one.
            int i = sim->CreatePart(-1, 20 + k, 20 + s + 20, PT_SAND);
            ASSERT_GE(i, 0);
            // Only the top byte is limited; the colour in the lower bytes varies and is not
            // checked.
            EXPECT_LE(sim->parts[i].dcolour >> 24, 149u);
        }
    }
    // Only granular elements are tinted.
    EXPECT_EQ(sim->parts[Created(sim->CreatePart(-1, 10, 100, PT_WATR))].dcolour, 0u);
}

TEST_F(SimulationLifecycle, ParticleTypeByName)
{
    // The lookup ignores case and accepts more than one spelling for PLEX.
    EXPECT_EQ(sim->ParticleTypeByName("C4"), PT_PLEX);
    EXPECT_EQ(sim->ParticleTypeByName("c-4"), PT_PLEX);
    EXPECT_EQ(sim->ParticleTypeByName("c5"), PT_C5);
    // The name "none" is known and gives 0, whereas an unknown name gives -1, so a caller has to
    // tell the two apart.
    EXPECT_EQ(sim->ParticleTypeByName("none"), 0);
    EXPECT_EQ(sim->ParticleTypeByName("sand"), PT_SAND);
    EXPECT_EQ(sim->ParticleTypeByName("DEFAULT_PT_SAND"), -1);
    EXPECT_EQ(sim->ParticleTypeByName(""), -1);
    EXPECT_EQ(sim->ParticleTypeByName("BRAN"), -1); // 146 is not enabled
}

TEST_F(SimulationLifecycle, SampleAt)
{
    int d = sim->CreatePart(-1, 33, 44, PT_DUST);
    // One particle exists but the counter is set to 7, which shows that the sample copies the
    // counter and does not count again.
    sim->particleCount = 7;
    sim->pressure[44 / CELL][33 / CELL] = 1.25f;
    FieldSample s = sim->SampleAt(33, 44);
    EXPECT_TRUE(s.insideField);
    EXPECT_EQ(s.particleIndex, d);
    EXPECT_EQ(s.particle.type, PT_DUST);
    EXPECT_EQ(s.airPressure, 1.25f);
    EXPECT_EQ(s.particleCount, 7);

    // Off the field the particle part stays empty, yet the global count is still filled in.
    FieldSample out = sim->SampleAt(-1, 500);
    EXPECT_FALSE(out.insideField);
    EXPECT_EQ(out.particle.type, 0);
    EXPECT_EQ(out.particleCount, 7);
}

TEST_F(SimulationLifecycle, TypeAtMidpoint)
{
    int a = sim->CreatePart(-1, 10, 10, PT_METL);
    int b = sim->CreatePart(-1, 14, 10, PT_METL);
    // The midpoint of (10, 10) and (14, 10) is (12, 10), which is still empty.
    EXPECT_EQ(sim->TypeAtMidpoint(a, b, PT_INSL), 0);
    sim->CreatePart(-1, 12, 10, PT_INSL);
    EXPECT_EQ(sim->TypeAtMidpoint(a, b, PT_INSL), PT_INSL);
    EXPECT_EQ(sim->TypeAtMidpoint(a, b, PT_METL), 0);
    sim->DeletePartAt(12, 10);
    sim->CreatePart(-1, 12, 10, PT_METL);
    // PT_INSL does not act as a filter here: the METL at the midpoint is returned although INSL
    // was asked for. The other way round, METL asked for over INSL gave 0 above.
    EXPECT_EQ(sim->TypeAtMidpoint(a, b, PT_INSL), PT_METL);
    EXPECT_EQ(sim->TypeAtMidpoint(a, MAX_PARTICLES, PT_INSL), 0);
}

TEST_F(SimulationLifecycle, PortalChannelsAreMadeOnFirstUse)
{
    // Peek only looks and returns null for a channel not yet in use; indexing, as in the next
    // statement, creates it with empty slots.
    EXPECT_EQ(sim->Internals().portalParticles.Peek(5), nullptr);
    Particle &slot = sim->Internals().portalParticles[5][3][79];
    EXPECT_EQ(slot.type, 0);
    slot.type = PT_DUST;
    EXPECT_EQ(sim->Internals().portalParticles.AllocatedChannels(), 1);
    ASSERT_NE(sim->Internals().portalParticles.Peek(5), nullptr);
    EXPECT_EQ((*sim->Internals().portalParticles.Peek(5))[3][79].type, PT_DUST);

    // The copy owns its channels, so it must still have channel 5 after the original has been
    // cleared.
    PortalStorage copy = sim->Internals().portalParticles;
    EXPECT_EQ(copy[5][3][79].type, PT_DUST);

    sim->Clear();
    // Has to come before the next check, because indexing channel 5 there creates it again.
    EXPECT_EQ(sim->Internals().portalParticles.AllocatedChannels(), 0);
    EXPECT_EQ(sim->Internals().portalParticles[5][3][79].type, 0);
    EXPECT_EQ(copy.Peek(5) != nullptr, true);
}

TEST_F(SimulationLifecycle, ClearEmptiesTheFieldButKeepsOptions)
{
    sim->CreatePart(-1, 10, 10, PT_DUST);
    sim->CreatePart(-1, 20, 20, PT_FIGH);
    sim->signs.emplace_back(ByteString("hi").WidenToString(), 5, 5, 0);
    sim->legacyHeat = 1;
    sim->elements[PT_DUST].Weight = 3;
    // The frame counter and edits to element properties count as settings here and survive Clear,
    // while particles, signs and fighter records do not.
    sim->frameCount = 17;
    sim->Clear();
    EXPECT_EQ(sim->pmap[10][10], 0);
    EXPECT_EQ(sim->Internals().fighterCount, 0);
    EXPECT_TRUE(sim->signs.empty());
    EXPECT_EQ(sim->legacyHeat, 1);
    EXPECT_EQ(sim->elements[PT_DUST].Weight, 3);
    EXPECT_EQ(sim->frameCount, 17);
    // Getting slot 0 again shows that Clear has rebuilt the free list in its initial order.
    EXPECT_EQ(sim->CreatePart(-1, 10, 10, PT_DUST), 0);
}
