// Coal burning down and crumbling, its hot-coal look, and the liquid and gas fuels lit by fire.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>
#include "sim/elements/FuelTestSupport.h"

TEST_F(FieldArtTest, CoalBurnsOnlyOnceKindledAndHot)
{
    struct Case
    {
        float temp;
        // 110 is the life of coal that has not been kindled, and anything lower counts as burning.
        // Both conditions must hold before life goes down and flames are thrown.
        int life;
        int lifeAfter;
        bool throwsFlame;
    } cases[] = {
        {1000.0f, 110, 110, false}, // not kindled
        {700.0f, 50, 50, false},    // kindled, too cold
        {1000.0f, 50, 49, true},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int i = f.Put(100, 100, Glyph(PT_COAL).Temp(c.temp).Life(c.life));
        // Walled in but for one open pixel below, so that the thrown flame lands there or nowhere.
        f.Draw(99, 99, {"DDD", "D D", "D D"}, {{'D', PT_DMND}});
        int fires = 0;
        for (int k = 0; k < 60 && !fires; k++)
        {
            // Flames are thrown by chance, so there are up to 60 tries. The life is put back each
            // time, so that every try starts from the case's own value and the check for a drop of
            // exactly one stays valid.
            f.Sim().parts[i].life = c.life;
            EXPECT_EQ(RunUpdate(f, i), 0);
            EXPECT_EQ(f.Sim().parts[i].life, c.lifeAfter);
            fires += f.Count(PT_FIRE);
        }
        EXPECT_EQ(fires > 0, c.throwsFlame) << c.temp << " K, life " << c.life;
    }
}

TEST_F(FieldArtTest, CoalAtItsLastLifeBecomesAFreshFlame)
{
    const int i = field.Put(100, 100, Glyph(PT_BCOL).Temp(800.0f).Life(1));
    EXPECT_EQ(RunUpdate(field, i), 0);
    EXPECT_EQ(field.LifeAt(100, 100), 0);
    EXPECT_EQ(field.TypeAt(100, 100), PT_BCOL);
    // The first update only takes life from 1 to 0 and leaves the coal in place. The change to
    // fire comes with the next one and returns 1.
    EXPECT_EQ(RunUpdate(field, i), 1);
    EXPECT_EQ(field.TypeAt(100, 100), PT_FIRE);
    // The flame starts at the usual temperature of FIRE, not at the coal's 800.
    EXPECT_FLOAT_EQ(field.TempAt(100, 100), field.Sim().elements[PT_FIRE].Temperature);
    EXPECT_GE(field.LifeAt(100, 100), 120);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, CoalCrumblesFortyUpdatesAfterThePressureCame)
{
    const int i = field.Put(100, 100, Glyph(PT_COAL).Tmp(41));
    // 40 is the resting value: only a tmp above 40 reacts to the pressure, and only one below 40
    // counts down.
    const int steady = field.Put(110, 100, Glyph(PT_COAL).Tmp(40));
    const int broken = field.Put(120, 100, Glyph(PT_BCOL).Tmp(41));
    for (int x : {100, 110, 120})
        SetPressure(field, x, 100, 4.31f);
    for (int k : {i, steady, broken})
        RunUpdate(field, k);
    // The pressure takes tmp from 41 straight to 39. Another 39 updates bring it to 0 and the one
    // after that crumbles the coal, which makes forty.
    EXPECT_EQ(field.TmpAt(100, 100), 39);
    SetPressure(field, 100, 100, 0.0f); // the countdown goes on without the pressure
    for (int k = 1; k <= 39; k++)
        EXPECT_EQ(RunUpdate(field, i), 0) << k;
    EXPECT_EQ(field.TmpAt(100, 100), 0);
    EXPECT_EQ(RunUpdate(field, i), 1);
    EXPECT_EQ(field.TypeAt(100, 100), PT_BCOL);
    EXPECT_EQ(field.LifeAt(100, 100), 110);
    // Fifty updates are more than a countdown needs, so the other two would have crumbled by now
    // if theirs had started.
    for (int k = 0; k < 50; k++)
    {
        RunUpdate(field, steady);
        RunUpdate(field, broken);
    }
    EXPECT_EQ(field.TypeAt(110, 100), PT_COAL);
    EXPECT_EQ(field.TmpAt(110, 100), 40);
    EXPECT_EQ(field.TmpAt(120, 100), 41);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, CoalRemembersItsHottestTemperature)
{
    const int i = field.Put(100, 100, Glyph(PT_COAL).Temp(612.7f));
    RunUpdate(field, i);
    // tmp2 keeps the highest temperature with its fraction cut off, so 612.7 is stored as 612 and
    // later cooling does not lower it.
    EXPECT_EQ(field.Tmp2At(100, 100), 612);
    field.Sim().parts[i].temp = 300.0f;
    RunUpdate(field, i);
    EXPECT_EQ(field.Tmp2At(100, 100), 612);
    field.Sim().parts[i].temp = std::numeric_limits<float>::quiet_NaN(); // a script's value: no record
    RunUpdate(field, i);
    EXPECT_EQ(field.Tmp2At(100, 100), 612);
    field.Sim().parts[i].temp = 300.0f;
}

TEST_F(FieldArtTest, OilPoolLitFromAboveBurnsAway)
{
    // A pool of oil in a diamond tub, lit from above.
    std::vector<std::string> rows;
    rows.push_back("D                    D");
    rows.push_back("D        FFFF        D");
    for (int k = 0; k < 6; k++)
        rows.push_back("DOOOOOOOOOOOOOOOOOOOOD");
    rows.push_back("DDDDDDDDDDDDDDDDDDDDDD");
    field.Draw(100, 200, rows, {{'D', PT_DMND}, {'O', PT_OIL}, {'F', PT_FIRE}});
    const int oil = field.Count(PT_OIL);
    // A result above 0 means that the condition was met within the 600 frames. Burning away is
    // taken as less than half of the oil being left.
    EXPECT_GT(field.StepUntil(600, [&] { return field.Count(PT_OIL) < oil / 2; }), 0);
}
