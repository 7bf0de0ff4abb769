#include "sim/SimulationInternals.h"
#include "sim/elements/ElementTurn.h"

// Anti-matter dropped on stone annihilates it and fills the air with gamma rays.
TEST_F(FieldArtTest, AntiMatterDroppedOnStoneMakesGamma)
{
    field.Draw(100, 100, {" AAA ", "     ", "     ", "SSSSS", "DDDDD"},
               {{'A', PT_AMTR}, {'S', PT_STNE}, {'D', PT_DMND}});
    // Gamma rays stacked on one pixel reach the photon map at the next frame's rebuild.
    const int frames = StepSettledUntil(field, 300, [&] { return field.Count(PT_STNE) < 5; });
    ASSERT_GT(frames, 0) << "the anti-matter never reached the stone";
    EXPECT_GT(field.Count(PT_GAMMA), 0);
    EXPECT_LT(field.Count(PT_AMTR), 3);
    EXPECT_EQ(field.Count(PT_DMND), 5);
}

// Next to stone both vanish and 64 gamma rays at 99999 K start at the stone's pixel. With two such
// neighbours the second survives this update, and so does every gamma ray of the first burst.
TEST_F(FieldArtTest, AntiMatterAnnihilatesOneNeighbourPerUpdate)
{
    for (const char *row : {"AS ", "ASS"})
    {
        FieldArt f;
        f.Draw(100, 100, {row, "  S"}, {{'A', PT_AMTR}, {'S', PT_STNE}});
        const int stones = f.Count(PT_STNE);
        const int a = IndexOf(f, 'A');
        EXPECT_EQ(RunUpdate(f, a), 0);
        EXPECT_NE(f.Sim().parts[a].type, PT_AMTR);
        EXPECT_EQ(f.Count(PT_STNE), stones - 1) << row;
        EXPECT_EQ(f.Count(PT_GAMMA), 64) << row;
        EXPECT_EQ(f.CountIn(PT_GAMMA, 101, 100, 101, 100), 64);
        for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        {
            if (f.Sim().parts[k].type == PT_GAMMA)
            {
                EXPECT_EQ(f.Sim().parts[k].temp, 99999.0f);
            }
        }
        ExpectFieldConsistent(f.Sim());
    }
}

// Immune neighbours, and energy particles in the photon map, leave anti-matter as it is.
TEST_F(FieldArtTest, AntiMatterSparesTheImmune)
{
    for (int other : {PT_AMTR, PT_DMND, PT_CLNE, PT_PCLN, PT_BHOL, PT_VOID, PT_NBHL, PT_PRTI, PT_PRTO, PT_PHOT,
                      PT_NEUT, PT_GAMMA})
    {
        FieldArt f;
        const int a = f.Draw(100, 100, {"A"}, {{'A', PT_AMTR}});
        f.Sim().CreatePart(-3, 101, 100, other);
        f.Sim().CreatePart(-3, 100, 100, other == PT_AMTR ? PT_PHOT : other);
        EXPECT_EQ(RunUpdate(f, a), 0);
        EXPECT_EQ(f.Sim().parts[a].type, PT_AMTR) << other;
        EXPECT_EQ(f.Count(PT_GAMMA), other == PT_GAMMA ? 2 : 0);
    }
}

// With no free slot the annihilation still removes both particles.
TEST_F(FieldArtTest, AntiMatterAnnihilatesInAFullField)
{
    Simulation &sim = field.Sim();
    field.Draw(100, 100, {"AS"}, {{'A', PT_AMTR}, {'S', PT_STNE}});
    const int a = IndexOf(field, 'A');
    while (sim.CreatePart(-3, 10, 10, PT_DMND) >= 0)
        ;
    ASSERT_LT(sim.Internals().firstFreeIndex, 0);
    RunUpdate(field, a);
    EXPECT_EQ(field.Count(PT_AMTR), 0);
    EXPECT_EQ(field.Count(PT_STNE), 0);
    EXPECT_EQ(field.Count(PT_GAMMA), 0);
}
