/*
 * Moves single particles with MoveParticle and AttemptMove, then checks the mover, what it met and
 * the two position maps; the photon emitters and the gravity, pressure and byte-packing helpers
 * are checked too. A typical test clears the field, places occupant and mover with Put, sets the
 * fields that matter, makes one move and reads the result code, the records and the maps. Matter
 * is looked up with PmapId and energy particles with PhotonId, because one of each can share a
 * pixel. A removed particle's slot can still be read by its index, and its type is then 0.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <memory>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "FieldConsistency.h"

namespace
{
// Each test gets its own Simulation, so changes to elements, modes or walls end with the test.
// Within one test, the cases of a loop share it and depend on Clear between them.
class SimulationMoveContactTest : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();

    // A fixed seed makes the random outcomes repeat from run to run, such as whether a photon
    // enters metal or which side an emitted photon leaves on.
    void SetUp() override { sim->Seed(1234); }

    // Every test's frames and edits leave the bookkeeping whole; a test that breaks it on purpose clears
    // checkConsistency.
    void TearDown() override
    {
        if (checkConsistency && sim)
            ExpectFieldConsistent(*sim);
    }
    bool checkConsistency = true;

    // A particle at (x, y) taken from the free list and entered in its map, whatever is there already;
    // at rest, so that a test sets the velocity it needs.
    int Put(int type, float x, float y)
    {
        // Adding 0.5 and truncating rounds to the nearest pixel for coordinates that are not
        // negative: (100.2, 101.1) goes to pixel (100, 101). The exact position written afterwards
        // still rounds to that pixel, so the record and the map agree.
        int i = sim->CreatePart(-3, int(x + 0.5f), int(y + 0.5f), type);
        EXPECT_GE(i, 0);
        sim->parts[i].x = x;
        sim->parts[i].y = y;
        sim->parts[i].vx = 0.0f;
        sim->parts[i].vy = 0.0f;
        return i;
    }

    // A map entry packs the index together with the type, and 0 means an empty pixel. Answering -1
    // for empty keeps it apart from a particle in slot 0.
    int PmapId(int x, int y) { return sim->pmap[y][x] ? ID(sim->pmap[y][x]) : -1; }
    int PhotonId(int x, int y) { return sim->photons[y][x] ? ID(sim->photons[y][x]) : -1; }
};
}

TEST_F(SimulationMoveContactTest, MovingOntoTheBorderRemovesTheParticle)
{
    // Pixels 4 to 607 across and 4 to 379 down are the inner area. The near misses round just past
    // it: 3.4 gives pixel 3, 607.5 gives 608 and 379.5 gives 380. NaN is listed because it
    // compares false with any number, so a test for "too small or too large" would let it through.
    struct Case
    {
        int edgeMode;
        float nx, ny;
    } cases[] = {
        {0, 3.4f, 100.0f}, {0, 607.5f, 100.0f}, {0, 100.0f, 3.4f}, {0, 100.0f, 379.5f},
        {0, -20.0f, 100.0f}, {0, 100.0f, 1.0e9f}, {0, NAN, 100.0f},
        // Solid mode walls the border, but a jump past the field still removes the particle.
        {1, 700.0f, 100.0f}, {1, 100.0f, -2.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.edgeMode << " to " << c.nx << ", " << c.ny);
        sim->Clear();
        // The mode is applied after Clear, so that whatever it lays along the border goes onto the
        // emptied field.
        sim->ApplyEdgeMode(c.edgeMode);
        int i = Put(PT_DUST, 100.0f, 100.0f);
        // -1 tells the caller that the particle left the field, unlike the 0 of a blocked or
        // consumed mover. The pixel it started from must be released as well, or the map would
        // point at a dead record.
        EXPECT_EQ(sim->MoveParticle(i, 100, 100, c.nx, c.ny), -1);
        EXPECT_EQ(sim->parts[i].type, 0);
        EXPECT_EQ(sim->pmap[100][100], 0);
    }
}

TEST_F(SimulationMoveContactTest, LoopEdgeModeWrapsIntoTheInnerArea)
{
    struct Case
    {
        // The wrap distance is the width of the inner area, 607.5 - 3.5 = 604 across and 379.5 -
        // 3.5 = 376 down. So 607.6 becomes 3.6, 3.4 becomes 607.4 and 379.6 becomes 3.6; the
        // corner case wraps on both axes in one move.
        float x, y, nx, ny;
        float wx, wy; // the position after the move
        int px, py;   // its pixel
    } cases[] = {
        {607.0f, 100.0f, 607.6f, 100.0f, 3.6f, 100.0f, 4, 100},
        {4.0f, 100.0f, 3.4f, 100.0f, 607.4f, 100.0f, 607, 100},
        {100.0f, 379.0f, 100.0f, 379.6f, 100.0f, 3.6f, 100, 4},
        {100.0f, 4.0f, 100.0f, 3.4f, 100.0f, 379.4f, 100, 379},
        {607.0f, 379.0f, 607.6f, 379.6f, 3.6f, 3.6f, 4, 4},
        // Just below the seam: the wrapped value would round onto 3.5 + 604, the same point as 3.5.
        {4.0f, 100.0f, 3.4999998f, 100.0f, 3.5f, 100.0f, 4, 100},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nx << ", " << c.ny);
        sim->Clear();
        sim->ApplyEdgeMode(2);
        int i = Put(PT_DUST, c.x, c.y);
        // The start pixel is rounded as in Put, so the coordinates given to MoveParticle name the
        // pixel where the map holds the particle.
        int ox = int(c.x + 0.5f), oy = int(c.y + 0.5f);
        EXPECT_EQ(sim->MoveParticle(i, ox, oy, c.nx, c.ny), 1);
        EXPECT_EQ(sim->parts[i].type, PT_DUST);
        // Floats near 607 are about 0.00006 apart, so adding or subtracting 604 cannot be expected
        // to give the decimal value exactly.
        EXPECT_NEAR(sim->parts[i].x, c.wx, 1e-4);
        EXPECT_NEAR(sim->parts[i].y, c.wy, 1e-4);
        EXPECT_EQ(PmapId(c.px, c.py), i);
        // In the seam case the particle ends in the pixel it started from, (4, 100), which then
        // rightly still holds it.
        if (ox != c.px || oy != c.py)
        {
            EXPECT_EQ(sim->pmap[oy][ox], 0);
        }
    }
}

TEST_F(SimulationMoveContactTest, MoveToTheSamePixelOnlyUpdatesThePosition)
{
    int i = Put(PT_DUST, 100.0f, 100.0f);
    EXPECT_EQ(sim->AttemptMove(i, 100, 100, 100, 100), 1);
    // 100.3 and 99.8 both round to pixel 100, so there is no new pixel to enter and no occupant to
    // meet, and the map entry has to stay as it was.
    EXPECT_EQ(sim->MoveParticle(i, 100, 100, 100.3f, 99.8f), 1);
    EXPECT_FLOAT_EQ(sim->parts[i].x, 100.3f);
    EXPECT_EQ(PmapId(100, 100), i);
}

TEST_F(SimulationMoveContactTest, HeavyParticleTradesPlacesKeepingTheOccupantsOffset)
{
    // Dust is heavier than water, so moving it down one pixel sends the water up by the same step.
    // The water's y goes from 101.1 to 100.1 and its x stays 100.2: it is shifted by whole pixels
    // and not snapped to the pixel's centre.
    int dust = Put(PT_DUST, 100.0f, 100.0f);
    int water = Put(PT_WATR, 100.2f, 101.1f);
    EXPECT_EQ(sim->MoveParticle(dust, 100, 100, 100.0f, 101.0f), 1);
    EXPECT_FLOAT_EQ(sim->parts[water].x, 100.2f);
    EXPECT_FLOAT_EQ(sim->parts[water].y, 100.1f);
    EXPECT_EQ(PmapId(100, 100), water);
    EXPECT_EQ(PmapId(100, 101), dust);

    // The lighter particle cannot push the heavier one back.
    EXPECT_EQ(sim->MoveParticle(water, 100, 100, 100.0f, 101.0f), 0);
    EXPECT_EQ(PmapId(100, 101), dust);
}

TEST_F(SimulationMoveContactTest, HolesVoidsAndAbsorbersConsumeTheMover)
{
    struct Case
    {
        // A life of 10 powers the PVOD, without which it would let nothing in. For deuterium the
        // same field is the charge that an electron raises.
        int mover, occupant, occupantLife;
        int legacyHeat;
        // A black hole gains half the mover's temperature: 1000 + 300 / 2 = 1150, while 99900 +
        // 150 is held at 99999. A white hole loses half of what the mover lacks to 99999: 1000 -
        // (99999 - 99899) / 2 = 950, and for a mover at 0 the result would be negative and is held
        // at 0. With legacyHeat set, no heat passes.
        float moverTemp, occupantTemp;
        float expectTemp; // the occupant's temperature afterwards
    } cases[] = {
        {PT_DUST, PT_VOID, 0, 0, 300.0f, 300.0f, 300.0f},
        {PT_WATR, PT_PVOD, 10, 0, 300.0f, 300.0f, 300.0f}, // a powered void
        {PT_DUST, PT_BHOL, 0, 0, 300.0f, 1000.0f, 1150.0f},
        {PT_DUST, PT_NBHL, 0, 0, 300.0f, 99900.0f, 99999.0f},
        {PT_DUST, PT_BHOL, 0, 1, 300.0f, 1000.0f, 1000.0f},
        {PT_ANAR, PT_WHOL, 0, 0, 99899.0f, 1000.0f, 950.0f},
        {PT_ANAR, PT_NWHL, 0, 0, 0.0f, 1000.0f, 0.0f},
        {PT_ELEC, PT_DEUT, 10, 0, 500.0f, 300.0f, 0.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mover << " into " << c.occupant);
        sim->Clear();
        sim->legacyHeat = c.legacyHeat;
        int o = Put(c.occupant, 101.0f, 100.0f);
        sim->parts[o].life = c.occupantLife;
        int m = Put(c.mover, 100.0f, 100.0f);
        sim->parts[m].temp = c.moverTemp;
        sim->parts[o].temp = c.occupantTemp;
        // The result is 0 although the mover is gone, the same answer a blocked mover gets. A
        // caller has to look at the record's type to tell the two apart.
        EXPECT_EQ(sim->MoveParticle(m, 100, 100, 101.0f, 100.0f), 0);
        EXPECT_EQ(sim->parts[m].type, 0);
        EXPECT_EQ(sim->parts[o].type, c.occupant);
        EXPECT_FLOAT_EQ(sim->parts[o].temp, c.expectTemp);
        EXPECT_EQ(PmapId(101, 100), o);
    }
}

TEST_F(SimulationMoveContactTest, ElectronsFeedDeuteriumUpTo6000)
{
    // The values sit around the limit: 0 becomes 1, 5999 becomes 6000, and 6000 stays. Full
    // deuterium still consumes the electron, so the photon map must be empty at its old pixel in
    // each case.
    for (int life : {0, 5999, 6000})
    {
        sim->Clear();
        int deut = Put(PT_DEUT, 101.0f, 100.0f);
        sim->parts[deut].life = life;
        int e = Put(PT_ELEC, 100.0f, 100.0f);
        EXPECT_EQ(sim->MoveParticle(e, 100, 100, 101.0f, 100.0f), 0);
        EXPECT_EQ(sim->parts[deut].life, life < 6000 ? life + 1 : 6000);
        EXPECT_EQ(PhotonId(100, 100), -1);
    }
}

TEST_F(SimulationMoveContactTest, EnergyIntoVibraniumChargesItWithoutOverflow)
{
    // A photon adds 20 to tmp. From INT_MAX - 5 that sum would overflow a signed int, which is
    // undefined in C++, so the charge has to stop at INT_MAX.
    for (int tmp : {0, INT_MAX - 5})
    {
        sim->Clear();
        int vibr = Put(PT_VIBR, 101.0f, 100.0f);
        sim->parts[vibr].tmp = tmp;
        int p = Put(PT_PHOT, 100.0f, 100.0f);
        EXPECT_EQ(sim->MoveParticle(p, 100, 100, 101.0f, 100.0f), 0);
        EXPECT_EQ(sim->parts[p].type, 0);
        EXPECT_EQ(sim->parts[vibr].tmp, tmp == 0 ? 20 : INT_MAX);
    }
}

TEST_F(SimulationMoveContactTest, NeutronCarriesPenetrableMatterAndPushesBackWhatItHits)
{
    // Neutron at (100, 100) standing on `standing`, moving into GOO at (101, 100).
    struct Case
    {
        // 0 leaves the neutron's pixel empty. SLTW is matter a neutron can pass through, so it is
        // carried along and trades places with the GOO; DUST is not, so both stay where they are
        // while the neutron moves on.
        int standing;
        bool exchanged;
    } cases[] = {{0, true}, {PT_SLTW, true}, {PT_DUST, false}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.standing);
        sim->Clear();
        int s = c.standing ? Put(c.standing, 100.0f, 100.0f) : -1;
        int goo = Put(PT_GOO, 101.0f, 100.0f);
        // The neutron goes into the photon map, so it can share pixel (100, 100) with the matter
        // placed there before it.
        int n = Put(PT_NEUT, 100.0f, 100.0f);
        EXPECT_EQ(sim->MoveParticle(n, 100, 100, 101.0f, 100.0f), 1);
        EXPECT_EQ(PhotonId(101, 100), n);
        if (c.exchanged)
        {
            EXPECT_EQ(PmapId(100, 100), goo);
            EXPECT_FLOAT_EQ(sim->parts[goo].x, 100.0f);
            // With nothing standing there s is -1, which is also PmapId's answer for an empty
            // pixel, so this check covers that case too.
            EXPECT_EQ(PmapId(101, 100), s);
            if (s >= 0)
            {
                EXPECT_FLOAT_EQ(sim->parts[s].x, 101.0f);
            }
        }
        else
        {
            EXPECT_EQ(PmapId(100, 100), s);
            EXPECT_EQ(PmapId(101, 100), goo);
        }
    }
}

TEST_F(SimulationMoveContactTest, FastMoverTurnsWoodIntoSawdust)
{
    // The limit is strict: at exactly 5.0 the wood stays wood. 5.0 has an exact float value, so
    // the boundary can be tested without a tolerance.
    for (float speed : {5.0f, 5.1f})
    {
        sim->Clear();
        int wood = Put(PT_WOOD, 101.0f, 100.0f);
        int dust = Put(PT_DUST, 100.0f, 100.0f);
        sim->parts[dust].vx = speed;
        EXPECT_EQ(sim->MoveParticle(dust, 100, 100, 101.0f, 100.0f), 0);
        EXPECT_EQ(sim->parts[wood].type, speed > 5.0f ? PT_SAWD : PT_WOOD);
        // Turning the wood to sawdust does not open the way in the same step; the dust stays in
        // its own pixel.
        EXPECT_EQ(PmapId(100, 100), dust);
    }
}

TEST_F(SimulationMoveContactTest, PhotonEntersMetalAboutHalfTheTimeThenPassesFreely)
{
    // At one chance in two, 400 tries give 200 entries on average with a standard deviation of 10.
    // The bounds of 160 and 240 are thus four deviations away, wide enough that another seed
    // should rarely fail.
    int entered = 0;
    const int tries = 400;
    for (int k = 0; k < tries; k++)
    {
        // The count relies on Clear letting the random sequence run on. If it started the sequence
        // again, each try would end the same way.
        sim->Clear();
        Put(PT_BMTL, 101.0f, 100.0f);
        int p = Put(PT_PHOT, 100.0f, 100.0f);
        entered += sim->MoveParticle(p, 100, 100, 101.0f, 100.0f) == 1;
    }
    EXPECT_GT(entered, tries * 4 / 10);
    EXPECT_LT(entered, tries * 6 / 10);

    // Inside the metal every blocked step succeeds, into metal or another blocker.
    for (int blocker : {PT_BMTL, PT_DMND})
    {
        sim->Clear();
        Put(PT_BMTL, 100.0f, 100.0f);
        Put(blocker, 101.0f, 100.0f);
        int p = Put(PT_PHOT, 100.0f, 100.0f);
        // A step that succeeded half the time would pass 20 times in a row about once in a million
        // runs, so this tells "every time" from "by chance".
        for (int k = 0; k < 20; k++)
            EXPECT_EQ(sim->AttemptMove(p, 100, 100, 101, 100), 1);
    }
}

TEST_F(SimulationMoveContactTest, PhotonThroughInvisibleBecomesNeutronOnlyWithinThePressureLimit)
{
    struct Case
    {
        int tmp;
        // The limit is the larger of 4 and the occupant's tmp, applied to the size of the pressure
        // and not its sign. With tmp 0, 4.0 still converts and 4.5 does not; with tmp 10, 8.0
        // converts and 10.5 does not. The photon passes in either case and only its type differs.
        float pressure;
        int expect;
    } cases[] = {
        {0, 0.0f, PT_NEUT}, {0, 4.0f, PT_NEUT}, {0, -4.0f, PT_NEUT}, {0, 4.5f, PT_PHOT},
        {0, -4.5f, PT_PHOT}, {10, 8.0f, PT_NEUT}, {10, 10.5f, PT_PHOT},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tmp << " at " << c.pressure);
        sim->Clear();
        int invis = Put(PT_INVIS, 101.0f, 100.0f);
        sim->parts[invis].tmp = c.tmp;
        // The pressure grid holds one value per block of CELL by CELL pixels and is indexed row
        // first, so y comes before x.
        sim->pressure[100 / CELL][101 / CELL] = c.pressure;
        int p = Put(PT_PHOT, 100.0f, 100.0f);
        EXPECT_EQ(sim->MoveParticle(p, 100, 100, 101.0f, 100.0f), 1);
        EXPECT_EQ(sim->parts[p].type, c.expect);
        EXPECT_EQ(PhotonId(101, 100), p);
        EXPECT_EQ(PmapId(101, 100), invis);
    }
}

TEST_F(SimulationMoveContactTest, EnergyParticleIsStoredInThePortalChannelOfItsTemperature)
{
    struct Case
    {
        int mover;
        // The expected channels fit steps of 100 degrees counted from 73.15: (273.15 - 73.15) /
        // 100 + 1 = 3, and 99973.15 gives 1000. 50 falls below the first step and gives channel 0,
        // and 99999 is still in channel 1000.
        float portalTemp;
        int channel;
    } cases[] = {
        {PT_NEUT, 273.15f, 3}, {PT_PHOT, 273.15f, 3}, {PT_ELEC, 273.15f, 3},
        {PT_NEUT, 50.0f, 0}, {PT_NEUT, 99973.15f, 1000}, {PT_NEUT, 99999.0f, 1000},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mover << " at " << c.portalTemp);
        sim->Clear();
        int prti = Put(PT_PRTI, 101.0f, 100.0f);
        sim->parts[prti].temp = c.portalTemp;
        int m = Put(c.mover, 100.0f, 100.0f);
        sim->parts[m].ctype = 0x3FFFFFFF;
        EXPECT_EQ(sim->MoveParticle(m, 100, 100, 101.0f, 100.0f), 0);
        EXPECT_EQ(sim->parts[prti].tmp, c.channel);
        EXPECT_EQ(sim->parts[m].type, 0);
        // Coming from the left: the slot of offset (-1, 0).
        const PortalStorage::Channel *stored = sim->Internals().portalParticles.Peek(c.channel);
        // ASSERT ends the test here, before a null channel would be dereferenced below.
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ((*stored)[7][0].type, c.mover);
        // The stored record keeps the position it had before the move, 100, and not the portal's
        // 101.
        EXPECT_FLOAT_EQ((*stored)[7][0].x, 100.0f);
    }
}

TEST_F(SimulationMoveContactTest, FullPortalSlotLeavesTheParticleWhereItIs)
{
    int prti = Put(PT_PRTI, 101.0f, 100.0f);
    sim->parts[prti].temp = 273.15f;
    // Fills each place for the direction the neutron comes from, in the channel that 273.15
    // selects. A type other than 0 marks a place as taken, so with none left the neutron must be
    // refused and not lost.
    for (Particle &slot : sim->Internals().portalParticles[3][7])
        slot.type = PT_NEUT;
    int n = Put(PT_NEUT, 100.0f, 100.0f);
    EXPECT_EQ(sim->MoveParticle(n, 100, 100, 101.0f, 100.0f), 0);
    EXPECT_EQ(sim->parts[n].type, PT_NEUT);
    EXPECT_EQ(PhotonId(100, 100), n);
}

TEST_F(SimulationMoveContactTest, C5StoresAPhotonAndReleasesItsDirectionToTheNext)
{
    int c5 = Put(PT_C5, 101.0f, 100.0f);
    int first = Put(PT_PHOT, 100.0f, 100.0f);
    sim->parts[first].vx = 3.0f;
    // The low 30 bits are set, so the stored photon shares a wavelength with whichever later
    // photon has a bit above bit 5.
    sim->parts[first].ctype = 0x3FFFFFFF;
    sim->MoveParticle(first, 100, 100, 101.0f, 100.0f);
    EXPECT_EQ(sim->parts[first].type, 0);
    EXPECT_EQ(sim->parts[c5].life, 1);
    EXPECT_EQ(sim->parts[c5].ctype, 0x3FFFFFFF);
    EXPECT_EQ(sim->parts[c5].tmp, 765); // 3 x 255 in the low half, 0 in the high half
    EXPECT_EQ(PhotonId(101, 100), -1);

    // A photon without a wavelength above bit 5 neither releases nor is stored.
    int dim = Put(PT_PHOT, 100.0f, 101.0f);
    sim->parts[dim].ctype = 0x3F;
    sim->MoveParticle(dim, 100, 101, 101.0f, 100.0f);
    EXPECT_EQ(sim->parts[dim].type, PT_PHOT);
    EXPECT_EQ(sim->parts[c5].life, 1);

    int second = Put(PT_PHOT, 101.0f, 99.0f);
    sim->parts[second].vy = 3.0f;
    sim->parts[second].ctype = 0xFC0;
    sim->MoveParticle(second, 101, 99, 101.0f, 100.0f);
    const Particle &p = sim->parts[second];
    EXPECT_EQ(p.type, PT_PHOT);
    // The wavelengths common to both photons, 0x3FFFFFFF and 0xFC0, are 0xFC0; shifted down by six
    // bits they give 0x3F.
    EXPECT_EQ(p.ctype, 0x3F);
    // The stored velocity (3, 0) is added to the photon's own (0, 3), and the sum (3, 3) is scaled
    // back to the photon's former speed of 3: 3 / sqrt(2) = 2.1213 on each axis.
    EXPECT_NEAR(p.vx, 2.1213f, 1e-3);
    EXPECT_NEAR(p.vy, 2.1213f, 1e-3);
    EXPECT_NEAR(std::hypot(p.vx, p.vy), 3.0f, 1e-4);
    // A release empties the store, so the next photon would be stored again and not turned.
    EXPECT_EQ(sim->parts[c5].life, 0);
    EXPECT_EQ(sim->parts[c5].ctype, 0);
}

TEST_F(SimulationMoveContactTest, PhotonInteractionsOnPassing)
{
    struct Case
    {
        int mover, occupant;
        int expectType;
    } cases[] = {
        {PT_PHOT, PT_BIZR, PT_ELEC}, {PT_PHOT, PT_BIZRS, PT_ELEC}, {PT_PHOT, PT_H2, PT_PROT},
        {PT_ELEC, PT_GLOW, PT_PHOT}, {PT_PHOT, PT_WATR, PT_PHOT},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mover << " through " << c.occupant);
        sim->Clear();
        int o = Put(c.occupant, 101.0f, 100.0f);
        int m = Put(c.mover, 100.0f, 100.0f);
        EXPECT_EQ(sim->MoveParticle(m, 100, 100, 101.0f, 100.0f), 1);
        EXPECT_EQ(sim->parts[m].type, c.expectType);
        EXPECT_EQ(PhotonId(101, 100), m);
        if (c.occupant == PT_H2)
        {
            // The hydrogen becomes an electron where the photon came from.
            EXPECT_EQ(sim->parts[o].type, PT_ELEC);
            EXPECT_EQ(PhotonId(100, 100), o);
            // The hydrogen's record is reused for the electron, which belongs in the photon map.
            // Its old entry in the matter map must go, or the pixel would still seem to hold
            // matter.
            EXPECT_EQ(sim->pmap[100][101], 0);
            EXPECT_EQ(sim->parts[m].tmp2, 1);
        }
        // Picks out the electron that became a photon in GLOW; the photon that merely crosses
        // water also ends as PT_PHOT, but nothing is claimed about its wavelengths.
        if (c.expectType == PT_PHOT && c.mover == PT_ELEC)
        {
            EXPECT_EQ(sim->parts[m].ctype, 0x3FFFFFFF);
        }
    }
}

TEST_F(SimulationMoveContactTest, BlockedPhotonSharesHeatWithAConductor)
{
    // Set once, outside the loop, so the cases depend on Clear leaving the element records alone.
    sim->elements[PT_DMND].HeatConduct = 100;
    struct Case
    {
        // Sharing gives both sides the mean, (300 + 500) / 2 = 400. Coal is first raised to 500,
        // so its mean with the photon is 500. An expected 300 is the occupant's starting value and
        // means that nothing passed.
        int occupant, life, legacyHeat;
        float expect; // both temperatures afterwards (the photon's stays 500 when nothing is shared)
    } cases[] = {
        {PT_DMND, 0, 0, 400.0f},
        {PT_COAL, 0, 0, 500.0f}, // coal first takes the photon's temperature
        {PT_HSWC, 10, 0, 400.0f},
        {PT_HSWC, 0, 0, 300.0f}, // an unpowered heat switch shares nothing
        {PT_DMND, 0, 1, 300.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.occupant);
        sim->Clear();
        sim->legacyHeat = c.legacyHeat;
        int o = Put(c.occupant, 101.0f, 100.0f);
        sim->parts[o].temp = 300.0f;
        sim->parts[o].life = c.life;
        int p = Put(PT_PHOT, 100.0f, 100.0f);
        sim->parts[p].temp = 500.0f;
        EXPECT_EQ(sim->MoveParticle(p, 100, 100, 101.0f, 100.0f), 0);
        EXPECT_FLOAT_EQ(sim->parts[o].temp, c.expect);
        EXPECT_FLOAT_EQ(sim->parts[p].temp, c.expect == 300.0f ? 500.0f : c.expect);
    }
}

TEST_F(SimulationMoveContactTest, EmitPhotonCreatesABandFromTheGlowTemperature)
{
    int glow = Put(PT_GLOW, 100.0f, 100.0f);
    sim->parts[glow].temp = 313.0f; // (313 - 273) x 0.25 = 10
    int p = Put(PT_PHOT, 100.0f, 100.0f);
    sim->parts[p].vx = 0.5f;
    sim->EmitPhoton(p);
    // The new photon takes over the pixel's entry in the photon map from the one that emitted it,
    // which is how the test finds its index.
    int b = PhotonId(100, 100);
    ASSERT_NE(b, p);
    ASSERT_GE(b, 0);
    EXPECT_EQ(sim->parts[b].type, PT_PHOT);
    EXPECT_EQ(sim->parts[b].life, 680);
    EXPECT_EQ(sim->parts[b].ctype, 31 << 10);
    EXPECT_FLOAT_EQ(sim->parts[b].temp, 313.0f);
    EXPECT_FLOAT_EQ(sim->parts[b].vx, 0.5f);
    // The new photon starts 0.15 to one side of a path that runs along x. The side is random, so
    // only the distance is checked.
    EXPECT_NEAR(std::fabs(sim->parts[b].y - 100.0f), 0.15f, 1e-5);
    // The new slot must lie within the active range and be off the free list; otherwise loops
    // bounded by lastActiveIndex would miss it, or the next creation would hand it out again.
    EXPECT_GE(sim->lastActiveIndex, b);
    EXPECT_NE(sim->Internals().firstFreeIndex, b);

    // Not beside glow: nothing.
    sim->Clear();
    p = Put(PT_PHOT, 100.0f, 100.0f);
    sim->EmitPhoton(p);
    EXPECT_EQ(PhotonId(100, 100), p);
}

TEST_F(SimulationMoveContactTest, NeutronInGlassEmitsOnlyWhenFastEnough)
{
    for (float speed : {1.43f, 2.0f})
    {
        sim->Clear();
        int glass = Put(PT_GLAS, 100.0f, 100.0f);
        sim->parts[glass].temp = 350.0f;
        int n = Put(PT_NEUT, 100.0f, 100.0f);
        sim->parts[n].vx = speed;
        sim->EmitPhotonInGlass(n);
        int b = PhotonId(100, 100);
        if (speed < 1.44f)
        {
            EXPECT_EQ(b, n);
            continue;
        }
        ASSERT_NE(b, n);
        EXPECT_EQ(sim->parts[b].type, PT_PHOT);
        EXPECT_EQ(sim->parts[b].ctype, 0xF80);
        EXPECT_FLOAT_EQ(sim->parts[b].temp, 350.0f);
        // The new photon's speed does not follow the neutron's 2.0. The direction (2, 5) has
        // length 5.385 and is scaled to 1.269, which gives about 0.471 along x and 1.178 along y.
        EXPECT_NEAR(std::hypot(sim->parts[b].vx, sim->parts[b].vy), 1.269f, 1e-5);
        // Turned to one side of the neutron's path: (vx, -2.5 vx) or (vx, 2.5 vx), normalised.
        EXPECT_NEAR(std::fabs(sim->parts[b].vy / sim->parts[b].vx), 2.5f, 1e-4);
    }
}

TEST_F(SimulationMoveContactTest, EmittersCreateNothingWithoutAFreeSlot)
{
    Put(PT_GLOW, 100.0f, 100.0f);
    int p = Put(PT_PHOT, 100.0f, 100.0f);
    int saved = sim->Internals().firstFreeIndex;
    // -1 stands for an empty free list. The saved head is put back before the test ends, because
    // TearDown checks the bookkeeping.
    sim->Internals().firstFreeIndex = -1;
    sim->EmitPhoton(p);
    EXPECT_EQ(PhotonId(100, 100), p);
    sim->Internals().firstFreeIndex = saved;
}

TEST_F(SimulationMoveContactTest, GravityAtByMode)
{
    struct Case
    {
        // Mode 0 pulls straight down, mode 1 has no pull of its own, and mode 2 pulls toward (306,
        // 192) with the same strength at any distance. From (206, 292) the pull of 2 splits evenly
        // over the axes, 2 / sqrt(2) = 1.41421. At x = -5000000 the squared distance is about
        // 2.5e13, more than a 32-bit int can hold.
        int mode;
        int x, y;
        float gx, gy;
    } cases[] = {
        {0, 10, 10, 0.0f, 2.0f},
        {1, 10, 10, 0.0f, 0.0f},
        {2, 306, 192, 0.0f, 0.0f},   // the centre receives only the Newtonian part
        {2, 406, 192, -2.0f, 0.0f},  // pulled toward the centre
        {2, 306, 92, 0.0f, 2.0f},
        {2, 206, 292, 1.41421f, -1.41421f},
        {2, -5000000, 7, 2.0f, 0.0f}, // far outside: no Newtonian field, still a finite pull
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << ", " << c.y);
        sim->gravityMode = c.mode;
        // Starting from 99 shows that GravityAt overwrites its outputs and does not add to them.
        float gx = 99.0f, gy = 99.0f;
        sim->GravityAt(c.x, c.y, 2.0f, 1.0f, gx, gy);
        // The radial pull uses a fast reciprocal square root.
        EXPECT_NEAR(gx, c.gx, 0.01f);
        EXPECT_NEAR(gy, c.gy, 0.01f);
    }
}

TEST_F(SimulationMoveContactTest, GravityAtAddsTheScaledNewtonianField)
{
    sim->gravityMode = 1;
    ASSERT_NE(sim->gravityX, nullptr);
    // The Newtonian field is a flat array stored row by row, so the row of cells is multiplied by
    // the number of columns.
    int c = (100 / CELL) * CELL_COLUMNS + 50 / CELL;
    sim->gravityX[c] = 0.5f;
    sim->gravityY[c] = -0.25f;
    float gx, gy;
    sim->GravityAt(50, 100, 1.0f, 2.0f, gx, gy);
    // Mode 1 contributes nothing itself, so the result is the field times the last factor: 0.5 x 2
    // = 1 and -0.25 x 2 = -0.5.
    EXPECT_FLOAT_EQ(gx, 1.0f);
    EXPECT_FLOAT_EQ(gy, -0.5f);
    sim->gravityX[c] = 0.0f;
    sim->gravityY[c] = 0.0f;
}

TEST_F(SimulationMoveContactTest, AddPressureAtHoldsPressureBackInsideWalls)
{
    sim->pressure[10][10] = 1.0f;
    sim->AddPressureAt(2.0f, 5, 10, 10);
    EXPECT_FLOAT_EQ(sim->pressure[10][10], 3.0f);
    EXPECT_FLOAT_EQ(sim->Internals().pendingPressure[5], 0.0f);

    sim->wallMap[10][11] = WL_WALL;
    // The cell is given as row, then column. Inside a wall the cell's pressure stays 0 and the
    // amount is kept under the particle's index, here 5.
    sim->AddPressureAt(2.0f, 5, 10, 11);
    EXPECT_FLOAT_EQ(sim->pressure[10][11], 0.0f);
    EXPECT_FLOAT_EQ(sim->Internals().pendingPressure[5], 2.0f);

    // Cells and particles outside the grids are ignored.
    sim->AddPressureAt(2.0f, 5, -1, 0);
    sim->AddPressureAt(2.0f, 5, 0, CELL_COLUMNS);
    // Cell (10, 11) is still walled, so this call would use the particle index to keep the
    // pressure, and -1 must not reach the array.
    sim->AddPressureAt(2.0f, -1, 10, 11);
}

TEST_F(SimulationMoveContactTest, BytePackingRoundTrips)
{
    int a[4], b[4];
    // Element 0 takes the lowest byte, so 0xFF80017F unpacks to 7F, 01, 80, FF. Bytes from 0x80 up
    // must come out as 128 to 255 and not as negative numbers.
    Simulation::UnpackBytes4x2(int(0xFF80017Fu), 0x00010203, a, b);
    EXPECT_EQ(a[0], 0x7F);
    EXPECT_EQ(a[1], 0x01);
    EXPECT_EQ(a[2], 0x80);
    EXPECT_EQ(a[3], 0xFF);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[3], 0);
    int pa = 0, pb = 0;
    Simulation::PackBytes4x2(pa, pb, a, b);
    EXPECT_EQ(unsigned(pa), 0xFF80017Fu);
    EXPECT_EQ(pb, 0x00010203);
    // Only the low 8 bits of each element count.
    const int wide[4] = {0x1FF, -1, 0, 0x100};
    Simulation::PackBytes4x2(pa, pb, wide, wide);
    // 0x1FF and -1 both keep FF, while 0 and 0x100 keep 00. Without the mask, the high bits of one
    // element would spill into its neighbours' bytes.
    EXPECT_EQ(pa, 0x0000FFFF);
}
