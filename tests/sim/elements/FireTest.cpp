// The shared burning routine of FIRE, LAVA and PLSM, and of the sparks, photons and neutrons that run it.
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/Element_FIRE.h"

namespace
{
// Pressure is held per cell of CELL by CELL pixels, indexed row first, so a call for one pixel
// sets the pressure of every pixel in its cell. x and y are pixel coordinates and must lie inside
// the field.
void SetPressure(FieldArt &field, int x, int y, float p)
{
    field.Sim().pressure[y / CELL][x / CELL] = p;
}
}

// Flames are put down at life 1, so a single update takes them through their last life. What they
// become depends on tmp first and on the temperature after that.
TEST_F(FieldArtTest, FlameEndsAsWaterSmokeOrNothing)
{
    struct Case
    {
        int tmp;
        float temp;
        int type;
    } cases[] = {
        {3, 300.0f, PT_DSTW}, // both gas bits win over the temperature
        {1, 300.0f, PT_SMKE},
        {0, 700.0f, PT_FIRE}, // hot flames are left to die at life 0
    };
    int x = 100;
    for (const Case &c : cases)
    {
        int i = field.Put(x, 100, Glyph(PT_FIRE).Life(1).Tmp(c.tmp).Temp(c.temp));
        // The update returns 0 even in the cases where it has changed the particle's type.
        EXPECT_EQ(RunUpdate(field, i), 0);
        EXPECT_EQ(field.TypeAt(x, 100), c.type) << "tmp " << c.tmp;
        if (c.type == PT_DSTW)
        {
            EXPECT_EQ(field.LifeAt(x, 100), 0);
            EXPECT_EQ(field.CtypeAt(x, 100), PT_FIRE);
        }
        if (c.type == PT_SMKE)
        {
            // The smoke's life is drawn at random, so only its range can be checked: 250 to 269,
            // both included.
            EXPECT_GE(field.LifeAt(x, 100), 250);
            EXPECT_LE(field.LifeAt(x, 100), 269);
        }
        x += 10;
    }
    // Plasma with a ctype of NBLE goes back to NBLE at its end, although its tmp of 3 is the value
    // that turned the plain flame above into DSTW.
    int p = field.Put(200, 100, Glyph(PT_PLSM).Life(1).Ctype(PT_NBLE).Tmp(3));
    RunUpdate(field, p);
    EXPECT_EQ(field.TypeAt(200, 100), PT_NBLE);
    EXPECT_EQ(field.LifeAt(200, 100), 0);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, FlameTurnedToSmokeStillLightsItsNeighbours)
{
    // Turning to smoke must not end the update early: the same call still has to visit the
    // neighbours. The oil sits two columns and one row away, so this also covers a neighbour that
    // does not touch the flame.
    int i = field.Put(100, 100, Glyph(PT_FIRE).Life(1).Temp(300.0f));
    field.Put(102, 101, PT_OIL);
    SetPressure(field, 102, 101, 100.0f); // 10 x 100 + 20 >= 1000: certain
    EXPECT_EQ(RunUpdate(field, i), 0);
    EXPECT_EQ(field.TypeAt(100, 100), PT_SMKE);
    EXPECT_EQ(field.TypeAt(102, 101), PT_FIRE);
}

// By the sum 10 x pressure + 20 out of 1000 for oil, a pressure of -3 gives -10 and can never
// light it, while 100 gives 1020 and lights it at once.
TEST_F(FieldArtTest, IgnitionOddsFollowPressureAndFlammability)
{
    struct Case
    {
        float pressure;
        bool always, never;
    } cases[] = {{-3.0f, false, true}, {100.0f, true, false}};
    for (const Case &c : cases)
    {
        FieldArt f;
        int i = f.Put(100, 100, PT_FIRE);
        f.Put(101, 100, PT_OIL);
        SetPressure(f, 101, 100, c.pressure);
        int lit = 0;
        for (int k = 0; k < 200 && f.TypeAt(101, 100) == PT_OIL; k++)
        {
            // The life is renewed before each run. Otherwise the flame would burn down during the
            // 200 tries and the oil could survive for want of a burner.
            f.Sim().parts[i].life = 100;
            RunUpdate(f, i);
            // The loop ends as soon as the oil changes, so lit can reach 1 at most.
            lit += f.TypeAt(101, 100) == PT_FIRE;
        }
        if (c.never)
        {
            EXPECT_EQ(lit, 0) << "pressure " << c.pressure;
        }
        if (c.always)
        {
            EXPECT_EQ(f.TypeAt(101, 100), PT_FIRE) << "pressure " << c.pressure;
        }
    }
}

// Both fuels are lit the same way, yet end 2490 degrees apart, so the new flame's temperature has
// to come from the fuel and not from the flame that lit it.
TEST_F(FieldArtTest, IgnitedFuelTakesItsTemperatureFromItsFlammability)
{
    struct Case
    {
        int fuel;
        float temp;
    } cases[] = {{PT_OIL, 705.15f}, {PT_LO2, 3195.15f}};
    for (const Case &c : cases)
    {
        FieldArt f;
        int i = f.Put(100, 100, PT_FIRE);
        // The tmp of 5 and the ctype of WATR are there to be wiped: ignition has to reset both to
        // 0, or the new flame would carry the fuel's values into its own ending.
        int n = f.Put(101, 100, Glyph(c.fuel).Tmp(5).Ctype(PT_WATR));
        SetPressure(f, 101, 100, 100.0f);
        RunUpdate(f, i);
        const Particle &lit = f.Sim().parts[n];
        EXPECT_EQ(lit.type, PT_FIRE);
        EXPECT_FLOAT_EQ(lit.temp, c.temp);
        EXPECT_GE(lit.life, 180);
        EXPECT_LE(lit.life, 259);
        EXPECT_EQ(lit.ctype, 0);
        EXPECT_EQ(lit.tmp, 0);
    }
}

TEST_F(FieldArtTest, EnclosedFuelBurnsOnlyWhenExplosive)
{
    // The flame has no empty neighbour: WOOD never catches, GUNP does.
    field.Draw(100, 100, {"WWW", "WFW", "WWW"}, {{'W', PT_WOOD}, {'F', PT_FIRE}});
    field.Draw(110, 100, {"GGG", "GFG", "GGG"}, {{'G', PT_GUNP}, {'F', PT_FIRE}});
    SetPressure(field, 101, 101, 100.0f);
    SetPressure(field, 111, 101, 100.0f);
    RunUpdate(field, field.IndexAt(101, 101));
    RunUpdate(field, field.IndexAt(111, 101));
    // The count of 1 is the flame itself. The 9 below is the flame with all eight neighbours,
    // caught within one update.
    EXPECT_EQ(field.CountIn(PT_FIRE, 100, 100, 102, 102), 1);
    EXPECT_EQ(field.CountIn(PT_FIRE, 110, 100, 112, 102), 9);
}

TEST_F(FieldArtTest, ExcludedNeighboursNeverCatch)
{
    struct Case
    {
        int burner;
        int neighbour;
        int life;
        // Whether a neighbour catches depends on the pair. INSL burns next to FIRE but not next to
        // a spark or a photon, and SPNG burns only while its life is 0.
        bool catches;
    } cases[] = {
        {PT_SPRK, PT_INSL, 0, false}, {PT_SPRK, PT_RBDM, 0, false}, {PT_SPRK, PT_LRBD, 0, false},
        {PT_FIRE, PT_INSL, 0, true},  {PT_PHOT, PT_INSL, 0, false}, {PT_FIRE, PT_SPNG, 0, true},
        {PT_FIRE, PT_SPNG, 5, false},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        int i = c.burner == PT_SPRK ? f.Put(100, 100, PT_SPRK) : f.Put(100, 100, Glyph(c.burner).Life(100));
        int n = f.Put(101, 100, Glyph(c.neighbour).Life(c.life));
        SetPressure(f, 101, 100, 100.0f);
        f.Sim().parts[i].life = 2;
        RunUpdate(f, i, PT_FIRE); // the routine as the burner's update runs it
        EXPECT_EQ(f.Sim().parts[n].type == PT_FIRE, c.catches) << c.burner << " next to " << c.neighbour;
    }
}

TEST_F(FieldArtTest, LegacyHeatContactRules)
{
    struct Case
    {
        int burner;
        int neighbour;
        int burnerAfter;    // 0: removed
        int neighbourAfter; // 0: removed
        // Read only when the burner survives. Lava cooled by water ends with ctype 0, while lava
        // cooled by ice keeps its IRON.
        int ctypeAfter;
    } cases[] = {
        {PT_FIRE, PT_WATR, 0, 0, 0},
        {PT_LAVA, PT_WATR, PT_STNE, 0, 0},
        {PT_LAVA, PT_ICEI, PT_STNE, PT_WATR, PT_IRON}, // keeps what it would have solidified into
        {PT_SPRK, PT_WATR, PT_SPRK, PT_WATR, PT_METL}, // sparks never run the legacy rules
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Sim().legacyHeat = 1;
        // The spark is put without a ctype and has to come out with METL, so PT_IRON applies only
        // to the other burners.
        int i = f.Put(100, 100, c.burner == PT_SPRK ? Glyph(PT_SPRK) : Glyph(c.burner).Life(50).Ctype(PT_IRON));
        f.Sim().parts[i].life = 2;
        f.Put(102, 102, c.neighbour);
        RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(100, 100), c.burnerAfter) << c.burner << " next to " << c.neighbour;
        EXPECT_EQ(f.TypeAt(102, 102), c.neighbourAfter) << c.burner << " next to " << c.neighbour;
        if (c.burnerAfter)
        {
            EXPECT_EQ(f.CtypeAt(100, 100), c.ctypeAfter);
        }
        ExpectFieldConsistent(f.Sim());
    }
    // Behind a wall cell the water is out of reach.
    FieldArt f;
    f.Sim().legacyHeat = 1;
    int i = f.Put(100, 100, PT_FIRE);
    f.Put(102, 104, PT_WATR);
    // Walls are kept per cell and row first, like the pressure, so this covers the whole cell
    // around the water.
    f.Sim().wallMap[104 / CELL][102 / CELL] = WL_WALL;
    RunUpdate(f, i);
    EXPECT_EQ(f.TypeAt(100, 100), PT_FIRE);
    EXPECT_EQ(f.TypeAt(102, 104), PT_WATR);
}

TEST_F(FieldArtTest, HotParticlesMeltThermite)
{
    int i = field.Put(100, 100, PT_LAVA);
    int n = field.Put(101, 100, PT_THRM);
    RunUpdate(field, i);
    const Particle &t = field.Sim().parts[n];
    EXPECT_EQ(t.type, PT_LAVA);
    EXPECT_FLOAT_EQ(t.temp, 3500.0f);
    // The melted thermite may carry either ctype, so both are accepted.
    EXPECT_TRUE(t.ctype == PT_THRM || t.ctype == PT_BMTL);
}
