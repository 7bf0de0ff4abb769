// Viruses infect what they touch, soap cures them back into what they were, plasma burns them.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "sim/elements/Element_VIRS.h"
#include "sim/elements/Element_VRSG.h"
#include "sim/elements/Element_VRSS.h"
#include "sim/elements/VirusTestSupport.h"

namespace
{
bool IsVirus(int t)
{
    return t == PT_VIRS || t == PT_VRSS || t == PT_VRSG;
}

TEST_F(VirusTest, SoapCuresAnInfectedBlockBackIntoWhatItWas)
{
    for (int y = 100; y < 106; y++)
        for (int x = 100; x < 106; x++)
            Virus(x, y, PT_WOOD);
    field.Put(99, 102, PT_SOAP);
    const int frames = field.StepUntil(600, [this] { return VirusCount() == 0; });
    EXPECT_GT(frames, 0);
    EXPECT_EQ(field.CountIn(PT_WOOD, 100, 100, 105, 105), 36);
}

TEST_F(VirusTest, SoapStartsTheCountdownAndIsSometimesUsedUp)
{
    int i = Virus(100, 100, 0);
    int eaten = 0;
    for (int k = 0; k < 200; k++)
    {
        int soap = field.IndexAt(101, 100) >= 0 ? field.IndexAt(101, 100) : field.Put(101, 100, PT_SOAP);
        ASSERT_GE(soap, 0);
        sim.parts[i].pavg[0] = 0.0f;
        Turns(i, 1);
        EXPECT_FLOAT_EQ(sim.parts[i].pavg[0], 10.0f);
        eaten += sim.parts[soap].type == 0;
    }
    // One in four draws.
    EXPECT_GT(eaten, 30);
    EXPECT_LT(eaten, 70);
}

TEST_F(VirusTest, AVirusPlacedDirectlyVanishesWhenCuredAndACuredParticleKeepsItsState)
{
    int placed = Virus(100, 100, 0);
    sim.parts[placed].pavg[0] = 1.0f;
    int infected = Virus(200, 100, PT_STNE);
    sim.parts[infected].pavg[0] = 1.0f;
    sim.parts[infected].temp = 290.0f;
    sim.parts[infected].life = 7;
    for (int k = 0; k < 40 && (sim.parts[placed].type || sim.parts[infected].type != PT_STNE); k++)
    {
        Turns(placed, 1);
        Turns(infected, 1);
    }
    EXPECT_EQ(sim.parts[placed].type, 0);
    ASSERT_EQ(sim.parts[infected].type, PT_STNE);
    EXPECT_FLOAT_EQ(sim.parts[infected].temp, 290.0f);
    EXPECT_EQ(sim.parts[infected].life, 7);
    EXPECT_EQ(sim.parts[infected].tmp2, 0);
    EXPECT_EQ(sim.parts[infected].pavg[0], 0.0f);
}

TEST_F(VirusTest, AVirusBesidePlasmaBurnsOnlyWithRoomAroundIt)
{
    int i = Virus(100, 100, 0);
    field.Put(101, 100, PT_PLSM);
    for (int k = 0; k < 200 && sim.parts[i].type != PT_PLSM; k++)
        Turns(i, 1);
    EXPECT_EQ(sim.parts[i].type, PT_PLSM);

    // Walled in by diamond except for the plasma: no empty neighbour, no fire.
    field.Draw(199, 99, {"DDD", "D P", "DDD"}, {{'D', PT_DMND}, {'P', PT_PLSM}});
    int j = Virus(200, 100, 0);
    Turns(j, 300);
    EXPECT_TRUE(IsVirus(sim.parts[j].type));
}

TEST_F(VirusTest, InfectionTakesTheStateOfTheVictimsTemperature)
{
    // Heat exchange is switched off so that each victim keeps the temperature it was given.
    sim.elements[PT_STNE].HeatConduct = 0;
    sim.elements[PT_VRSS].HeatConduct = 0;
    struct Case
    {
        float temp;
        int state;
    } cases[] = {{700.0f, PT_VRSG}, {300.0f, PT_VRSS}, {400.0f, PT_VIRS}};
    int x = 100;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.temp);
        int v = Virus(x, 100, 0, 30.0f);
        int stone = field.Put(x + 1, 100, PT_STNE);
        ASSERT_GE(stone, 0);
        sim.parts[stone].temp = c.temp;
        for (int k = 0; k < 200 && sim.parts[stone].type == PT_STNE; k++)
            Turns(v, 1);
        EXPECT_EQ(sim.parts[stone].type, c.state);
        EXPECT_EQ(sim.parts[stone].tmp2, PT_STNE);
        // The victim's limit is one generation longer.
        EXPECT_GE(sim.parts[stone].pavg[1], 27.0f);
        EXPECT_LE(sim.parts[stone].pavg[1], 31.0f);
        x += 10;
    }
}

TEST_F(VirusTest, DiamondAndVirusesAreNeverInfectedAndAProtonLiftsTheLimit)
{
    field.Draw(99, 99, {"D", " "}, {{'D', PT_DMND}});
    int i = Virus(100, 100, 0, 1000.0f);
    int other = Virus(101, 100, PT_WOOD, 1000.0f);
    Turns(i, 100);
    EXPECT_EQ(field.TypeAt(99, 99), PT_DMND);
    EXPECT_EQ(sim.parts[other].tmp2, PT_WOOD);
    EXPECT_GT(sim.parts[i].pavg[1], 0.0f);

    ASSERT_GE(sim.CreatePart(-3, 99, 99, PT_PROT), 0);
    Turns(i, 1);
    EXPECT_EQ(sim.parts[i].pavg[1], 0.0f);
}

TEST_F(VirusTest, ALifetimeLimitRunsOut)
{
    int i = Virus(100, 100, 0, 3.0f);
    int turns = 0;
    while (sim.parts[i].type && turns < 1000)
    {
        Turns(i, 1);
        turns++;
    }
    EXPECT_EQ(sim.parts[i].type, 0);
    // Three steps down and the last one at 1: four draws of one in eight.
    EXPECT_GT(turns, 4);
}

TEST_F(VirusTest, WildValuesCountAsAbsent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A former element that names none: the cure removes the virus.
    int wild = Virus(100, 100, 9999);
    sim.parts[wild].pavg[0] = 1.0f;
    // A NaN cure countdown and a negative limit: an ordinary virus that spreads and lives on.
    int odd = Virus(200, 100, 0);
    sim.parts[odd].pavg[0] = nan;
    sim.parts[odd].pavg[1] = -4.0f;
    int victim = field.Put(201, 100, PT_STNE);
    for (int k = 0; k < 100; k++)
    {
        if (sim.parts[wild].type)
            Turns(wild, 1);
        Turns(odd, 1);
    }
    EXPECT_EQ(sim.parts[wild].type, 0);
    EXPECT_TRUE(IsVirus(sim.parts[odd].type));
    EXPECT_TRUE(IsVirus(sim.parts[victim].type));
    EXPECT_EQ(sim.parts[victim].pavg[1], 0.0f);
    field.Step(1);
}
}
