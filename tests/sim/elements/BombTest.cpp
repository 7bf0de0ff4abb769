// Contact bombs: BOMB, DMG, DEST and GBMB.
#include "sim/elements/ElementCalls.h"

namespace
{
// gravMap is one flat array with a value per cell, row after row, so the pixel is first reduced to
// its cell.
float GravMass(FieldArt &field, int x, int y)
{
    return field.Sim().gravMap[(y / CELL) * CELL_COLUMNS + x / CELL];
}
}

TEST_F(FieldArtTest, BombDroppedOnStoneLeavesAHoleThatKeepsTheDiamond)
{
    // A stone slab with a diamond core; the bomb falls onto its middle.
    std::vector<std::string> slab(8, std::string(40, 'S'));
    // Columns 18 to 21 of rows 2 and 3 are pixels 118 to 121 at y 202 and 203: the eight diamonds
    // counted at the end.
    for (int r = 2; r <= 3; r++)
        slab[r].replace(18, 4, "DDDD");
    slab.push_back(std::string(40, 'T')); // a floor the stone rests on
    field.Draw(100, 200, slab, {{'S', PT_STNE}, {'D', PT_DMND}, {'T', PT_TTAN}});
    // Ten pixels above the slab, so the bomb has to fall before it touches anything.
    field.Put(120, 190, PT_BOMB);
    const int stone = field.Count(PT_STNE);

    ASSERT_GT(field.StepUntil(200, [&] { return field.Count(PT_BOMB) == 0; }), 0);
    // The top of the slab under the impact is a hole of embers; the slab's far ends are untouched.
    EXPECT_LT(field.Count(PT_STNE), stone - 20);
    EXPECT_NE(field.TypeAt(120, 200), PT_STNE);
    EXPECT_EQ(field.TypeAt(100, 207), PT_STNE);
    EXPECT_EQ(field.TypeAt(139, 207), PT_STNE);
    for (int x = 118; x <= 121; x++)
        EXPECT_EQ(field.TypeAt(x, 202), PT_DMND) << x;

    // The white-hot embers burn the rest away; the diamond stays.
    field.Step(60);
    // Checked again after the embers have burned, since heat that outlasts the blast could still
    // have cost a diamond.
    EXPECT_EQ(field.Count(PT_DMND), 8);
    for (int x = 118; x <= 121; x++)
        EXPECT_EQ(field.TypeAt(x, 203), PT_DMND) << x;
}

TEST_F(FieldArtTest, BombIgnoresWhatItDoesNotGoOffFor)
{
    const int spared[] = {PT_BOMB, PT_EMBR, PT_DMND, PT_CLNE, PT_BCLN, PT_PCLN, PT_VIBR};
    // The pairs stand 20 pixels apart, so each bomb touches only its own partner, which sits
    // diagonally below it.
    int x = 20;
    for (int t : spared)
    {
        field.Put(x, 100, PT_BOMB);
        field.Put(x + 1, 101, t);
        EXPECT_EQ(UpdateAt(field, x, 100), 0) << t;
        EXPECT_EQ(field.TypeAt(x, 100), PT_BOMB) << t;
        x += 20;
    }
    field.Put(x, 100, PT_BOMB); // alone
    EXPECT_EQ(UpdateAt(field, x, 100), 0);
}

TEST_F(FieldArtTest, BombBlastSparesTheHardAndDestroysOtherBombsUnfired)
{
    field.Draw(100, 100,
               {"B.....",
                "S.b...",
                "D..C..",
                ".....V"},
               {{'B', PT_BOMB}, {'S', PT_STNE}, {'b', PT_BOMB}, {'D', PT_DMND}, {'C', PT_CLNE}, {'V', PT_VIBR}});
    field.Put(300, 100, PT_STNE); // far off
    // The update returns 1 when the bomb goes off and 0 when it stays.
    EXPECT_EQ(UpdateAt(field, 100, 100), 1);

    EXPECT_EQ(field.Count(PT_BOMB), 0);
    EXPECT_EQ(field.TypeAt(100, 102), PT_DMND);
    EXPECT_EQ(field.TypeAt(103, 102), PT_CLNE);
    EXPECT_EQ(field.TypeAt(105, 103), PT_VIBR);
    EXPECT_EQ(field.TypeAt(300, 100), PT_STNE);
    // The disc is white-hot short-lived embers, the ring just outside it flying embers.
    const Particle *inner = field.PartAt(102, 101);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->type, PT_EMBR);
    EXPECT_EQ(inner->life, 2);
    EXPECT_EQ(inner->tmp, 2);
    EXPECT_EQ(inner->temp, MAX_TEMP);
    // Nine pixels from the bomb is still the ring, ten is already beyond it. Ring embers differ
    // from the inner ones by their longer life and a tmp of 0.
    const Particle *ring = field.PartAt(109, 100);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->type, PT_EMBR);
    EXPECT_EQ(ring->life, 50);
    EXPECT_EQ(ring->tmp, 0);
    EXPECT_EQ(field.TypeAt(110, 100), 0);
    EXPECT_GT(field.Sim().pressure[100 / CELL][100 / CELL], 0.0f);
}

TEST_F(FieldArtTest, DamageBombPushesAndBreaksEverythingInItsRadius)
{
    field.Draw(100, 100, {"GS"}, {{'G', PT_DMG}, {'S', PT_STNE}});
    // One target ten pixels away on each side, so each is pushed along a single axis and the sign
    // of its speed shows that the push points outwards.
    const int metal = field.Put(110, 100, PT_BMTL);
    const int tung = field.Put(100, 110, PT_TUNG);
    const int dmnd = field.Put(90, 100, PT_DMND);
    const int glass = field.Put(100, 90, PT_GLAS);
    field.Put(126, 100, PT_BMTL); // outside the radius
    EXPECT_EQ(UpdateAt(field, 100, 100), 1);

    Simulation &sim = field.Sim();
    EXPECT_EQ(field.Count(PT_DMG), 0);
    EXPECT_EQ(sim.parts[metal].type, PT_BRMT);
    EXPECT_GT(sim.parts[metal].vx, 6.9f);
    EXPECT_EQ(sim.parts[tung].type, PT_BRMT);
    // Broken tungsten shares the type of broken metal, so ctype has to say what it was.
    EXPECT_EQ(sim.parts[tung].ctype, PT_TUNG);
    EXPECT_GT(sim.parts[tung].vy, 6.9f);
    // Diamond is pushed like the rest but does not break.
    EXPECT_EQ(sim.parts[dmnd].type, PT_DMND);
    EXPECT_LT(sim.parts[dmnd].vx, -6.9f);
    EXPECT_EQ(sim.parts[glass].type, PT_BGLA);
    EXPECT_LT(sim.parts[glass].vy, -6.9f);
    EXPECT_EQ(field.TypeAt(126, 100), PT_BMTL);

    // A diamond does not set the bomb off, though a blast started by the stone above did push one.
    FieldArt quiet;
    quiet.Draw(100, 100, {"GD"}, {{'G', PT_DMG}, {'D', PT_DMND}});
    EXPECT_EQ(UpdateAt(quiet, 100, 100), 0);
    EXPECT_EQ(quiet.TypeAt(100, 100), PT_DMG);
}

TEST_F(FieldArtTest, DestroyerSparesDiamondAndTurnsInsulatorToPlasma)
{
    field.Draw(100, 100, {"DDDDD", "DDDDD", "DDXDD", "DDDDD", "DDDDD"}, {{'D', PT_DMND}, {'X', PT_DEST}});
    // Many updates in a row, so that even a rare hit on a diamond would show.
    for (int k = 0; k < 200; k++)
        EXPECT_EQ(UpdateAt(field, 102, 102), 0);
    // Life stays at 0 while nothing is destroyed; among insulator, below, it rises to at least 1.
    EXPECT_EQ(field.LifeAt(102, 102), 0);
    EXPECT_EQ(field.Count(PT_DMND), 24);

    FieldArt insl;
    insl.Draw(100, 100, {"IIIII", "IIIII", "IIXII", "IIIII", "IIIII"}, {{'I', PT_INSL}, {'X', PT_DEST}});
    for (int k = 0; k < 50; k++)
        UpdateAt(insl, 102, 102);
    EXPECT_GT(insl.Count(PT_PLSM), 0);
    EXPECT_EQ(insl.TempAt(102, 102), MAX_TEMP);
    EXPECT_GE(insl.LifeAt(102, 102), 1);
}

TEST_F(FieldArtTest, GravityBombArmsOnContactThenPullsAndPushesWithoutMoving)
{
    // Two of its own kind side by side do not arm each other, and an unarmed bomb adds no gravity.
    field.Draw(100, 100, {"GG"}, {{'G', PT_GBMB}});
    EXPECT_EQ(UpdateAt(field, 100, 100), 0);
    EXPECT_EQ(field.LifeAt(100, 100), 0);
    EXPECT_EQ(GravMass(field, 100, 100), 0.0f);

    field.Put(100, 101, PT_STNE);
    UpdateAt(field, 100, 100);
    EXPECT_EQ(field.LifeAt(100, 100), 60);
    EXPECT_EQ(GravMass(field, 100, 100), 20.0f);
    Particle *bomb = field.PartAt(100, 100);
    ASSERT_NE(bomb, nullptr);
    // Skips ahead in the countdown. At life 60 the bomb pulls with a mass of 20; at 20 it pushes
    // with -80.
    bomb->life = 20;
    UpdateAt(field, 100, 100);
    EXPECT_EQ(GravMass(field, 100, 100), -80.0f);

    // Armed, it sticks even in a gale.
    FieldArt gale;
    // Placed already armed, so it needs no contact first.
    const int g = gale.Put(200, 100, Glyph(PT_GBMB).Life(60));
    for (int k = 0; k < 10; k++)
    {
        // Written before each step, so that all ten frames start with the full wind.
        gale.Sim().velocityX[100 / CELL][200 / CELL] = 50.0f;
        gale.Step(1);
    }
    // Compared exactly, so even a drift of a fraction of a pixel would fail.
    EXPECT_EQ(gale.Sim().parts[g].x, 200.0f);
    EXPECT_EQ(gale.Sim().parts[g].y, 100.0f);
}
