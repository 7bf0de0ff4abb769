// The spark's own life: its end, its early exits, lightning, plasma and the conductors it runs through.
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/Element_NTCT.h"

// Each test draws a small field, turns one particle into a spark and calls its element's update by
// hand through RunUpdate, then reads the particle and its surroundings back. Spark goes through
// CreatePart and can be refused, while PutSpark forces the type, carrier and life, which allows
// states that normal sparking would not give. Outcomes that depend on chance are repeated in a
// bounded loop that sets the spark's life again before every call. Table-driven cases build a
// fresh field each, so nothing carries over from one case to the next.
TEST(Spark, TurnsBackIntoItsConductor)
{
    struct Case
    {
        int ctype;
        float temp;
        // The life expected afterwards is the rest the conductor begins once the spark ends: 4 for
        // metal, but 64 for water, 54 for salt water and 14 for a switch.
        int type, life;
        // Metal and the switch keep the temperature they had, while the other listed carriers end
        // at 295.15 whatever they started from, such as P-silicon at 900.
        float tempAfter;
    } cases[] = {
        {PT_METL, 400.0f, PT_METL, 4, 400.0f}, {PT_WATR, 350.0f, PT_WATR, 64, 295.15f},
        {PT_SLTW, 350.0f, PT_SLTW, 54, 295.15f}, {PT_SWCH, 350.0f, PT_SWCH, 14, 350.0f},
        {PT_PSCN, 900.0f, PT_PSCN, 4, 295.15f}, {PT_ETRD, 350.0f, PT_ETRD, 4, 295.15f},
        {PT_INWR, 350.0f, PT_INWR, 4, 295.15f}, {0, 350.0f, PT_METL, 4, 350.0f},
        {9999, 350.0f, PT_METL, 4, 350.0f},      {-7, 350.0f, PT_METL, 4, 350.0f},
        {PT_LOLZ + 300, 350.0f, PT_METL, 4, 350.0f}, // an id with no enabled record
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        // Life 0 makes this the spark's last update. For a ctype that names no enabled element
        // PutSpark builds metal first and stores the odd value afterwards, so the fallback to
        // metal is decided by the update itself.
        int i = PutSpark(field, 100, 100, c.ctype, 0, c.temp);
        EXPECT_EQ(RunUpdate(field, i), 0);
        const Particle &p = field.Sim().parts[i];
        EXPECT_EQ(p.type, c.type) << "ctype " << c.ctype;
        EXPECT_EQ(p.life, c.life) << "ctype " << c.ctype;
        EXPECT_EQ(p.ctype, 0);
        EXPECT_FLOAT_EQ(p.temp, c.tempAfter) << "ctype " << c.ctype;
        ExpectFieldConsistent(field.Sim());
    }
}

TEST_F(FieldArtTest, SparkOfASparkIsRemoved)
{
    // Life is still 2 here, so the removal does not wait for the spark to run out. The result 1
    // tells the caller that the particle is gone.
    int i = PutSpark(field, 100, 100, PT_SPRK, 2);
    EXPECT_EQ(RunUpdate(field, i), 1);
    EXPECT_EQ(field.TypeAt(100, 100), 0);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, RestingConductorTakesNoSpark)
{
    // Both ways of sparking are tried: A already rests and refuses a direct spark with -1, while M
    // is tested below against a spark beside it.
    field.Draw(100, 100, {"AM"}, {{'A', Glyph(PT_METL).Life(2)}, {'M', PT_METL}});
    EXPECT_EQ(Spark(field, 100, 100), -1);
    int i = PutSpark(field, 102, 100, PT_METL, 3);
    // M was drawn without a life, so it is made to rest only now, before the neighbouring spark is
    // updated.
    field.Sim().parts[field.IndexAt(101, 100)].life = 2;
    RunUpdate(field, i);
    EXPECT_EQ(field.TypeAt(101, 100), PT_METL);
}

TEST(Spark, SparkingWarmsMetalBelow663KelvinOnly)
{
    struct Case
    {
        float temp;
        int legacy;
        // Sparking adds 10 degrees, so 660 becomes 670. The limit is strict, which leaves 663 as
        // it is, and legacy heat turns the warming off even at 300.
        float after;
    } cases[] = {{660.0f, 0, 670.0f}, {663.0f, 0, 663.0f}, {300.0f, 1, 300.0f}};
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Sim().legacyHeat = c.legacy;
        field.Put(100, 100, Glyph(PT_METL).Temp(c.temp));
        Spark(field, 100, 100);
        EXPECT_FLOAT_EQ(field.TempAt(100, 100), c.after);
    }
}

TEST(Semiconductor, CoolsTowardRoomTemperature)
{
    for (int type : {PT_NTCT, PT_PTCT})
    {
        FieldArt field;
        int i = field.Put(100, 100, Glyph(type).Temp(500.0f));
        // Each update takes off 2.5 degrees: 81 of them remove 202.5, which brings 500 to 297.5,
        // and one more lands exactly on 295.
        for (int k = 0; k < 81; k++)
            RunUpdate(field, i);
        EXPECT_FLOAT_EQ(field.TempAt(100, 100), 297.5f);
        RunUpdate(field, i);
        EXPECT_FLOAT_EQ(field.TempAt(100, 100), 295.0f);
        RunUpdate(field, i);
        EXPECT_FLOAT_EQ(field.TempAt(100, 100), 295.0f); // 295 exactly stays
    }
}

TEST(TeslaCoil, ThrowsLightningIntoItsOnlyEmptyNeighbour)
{
    struct Case
    {
        std::vector<std::string> art; // T is the coil, the one gap its only empty neighbour
        // The bolt starts two pixels from the coil at (101, 100), one step beyond the gap. Since y
        // grows downwards, a gap above gives 90 degrees and one to the lower right gives -45.
        int boltX, boltY, degrees;
    } cases[] = {
        {{"D D", "DTD", "DDD"}, 101, 98, 90},
        {{"DDD", " TD", "DDD"}, 99, 100, 180},
        {{"DDD", "DTD", "DD "}, 103, 102, -45},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Draw(100, 99, c.art, {{'D', PT_DMND}, {'T', Glyph(PT_TESC).Tmp(5)}});
        int i = field.IndexAt(101, 100);
        Spark(field, 101, 100);
        int k = 0;
        // A throw is a matter of chance, so up to 500 updates are tried. Stopping at the first
        // bolt keeps the count at one for the checks below.
        for (; k < 500 && !field.Count(PT_LIGH); k++)
        {
            field.Sim().parts[i].life = 2;
            RunUpdate(field, i);
        }
        ASSERT_EQ(field.Count(PT_LIGH), 1);
        const Particle *bolt = field.PartAt(c.boltX, c.boltY);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->type, PT_LIGH);
        EXPECT_EQ(bolt->tmp, c.degrees);
        EXPECT_EQ(bolt->tmp2, 1);
        EXPECT_GE(bolt->life, 0);
        EXPECT_LE(bolt->life, 2); // 5 / 7 + Between(0, 5 / 15 + 2)
        // The heat follows from the bolt's own random life: life 2 gives 5 * 2 * 0.4 = 4. The
        // product is formed in double and narrowed at the end, as the expected value must be.
        EXPECT_FLOAT_EQ(bolt->temp, float(double(5 * bolt->life) * 0.4));
    }
}

TEST_F(FieldArtTest, TeslaCoilPowerIsCappedAndWeakCoilsStayQuiet)
{
    int strong = PutSpark(field, 100, 100, PT_TESC, 2);
    field.Sim().parts[strong].tmp = 500;
    RunUpdate(field, strong);
    EXPECT_EQ(field.Sim().parts[strong].tmp, 300);

    int weak = PutSpark(field, 200, 100, PT_TESC, 2);
    // This is one below the power of 5 that throws bolts in the test above.
    field.Sim().parts[weak].tmp = 4;
    for (int k = 0; k < 300; k++)
    {
        field.Sim().parts[weak].life = 2;
        RunUpdate(field, weak);
    }
    // Only the area around the weak coil is counted, because the strong one 100 pixels away may
    // have thrown a bolt of its own.
    EXPECT_EQ(field.CountIn(PT_LIGH, 190, 90, 210, 110), 0);
}

TEST(NobleGasSpark, FlashesIntoPlasmaUnlessMarked)
{
    struct Case
    {
        int tmp;
        float temp;
        int type, tmpAfter;
    } cases[] = {{0, 6000.0f, PT_PLSM, 4}, {0, 300.0f, PT_PLSM, 0}, {1, 300.0f, PT_SPRK, 1}};
    // The mark is tmp: with 0 the gas turns into plasma on this update, with 1 it stays a spark.
    // The plasma's tmp depends on the starting heat, 4 from 6000 and 0 from 300.
    for (const Case &c : cases)
    {
        FieldArt field;
        int i = PutSpark(field, 100, 100, PT_NBLE, 1, c.temp);
        field.Sim().parts[i].tmp = c.tmp;
        RunUpdate(field, i);
        const Particle &p = field.Sim().parts[i];
        EXPECT_EQ(p.type, c.type);
        EXPECT_EQ(p.tmp, c.tmpAfter);
        if (c.type == PT_PLSM)
        {
            EXPECT_EQ(p.ctype, PT_NBLE);
            // The temperature is set rather than added to, so the gas at 6000 and the gas at 300
            // both end here.
            EXPECT_FLOAT_EQ(p.temp, 3500.0f);
            EXPECT_GE(p.life, 50);
            EXPECT_LE(p.life, 199);
            EXPECT_FLOAT_EQ(field.Sim().pressure[100 / CELL][100 / CELL], 1.0f);
        }
    }
}

TEST_F(FieldArtTest, IronSparkSplitsWater)
{
    field.Draw(100, 100, {"WWW", "WIW", "WWW"}, {{'W', PT_WATR}, {'I', PT_IRON}});
    int i = field.IndexAt(101, 101);
    Spark(field, 101, 101);
    for (int k = 0; k < 200 && field.CountIn(PT_WATR, 100, 100, 102, 102) == 8; k++)
    {
        // Life and carrier are restored before every try so that the spark neither ends nor
        // changes its conductor while the loop waits for a lucky split.
        field.Sim().parts[i].life = 3;
        field.Sim().parts[i].ctype = PT_IRON;
        RunUpdate(field, i);
    }
    const int split = field.CountIn(PT_O2, 100, 100, 102, 102) + field.CountIn(PT_H2, 100, 100, 102, 102);
    EXPECT_GE(split, 1);
    // A split turns one water into one gas particle in place, so gas and remaining water still add
    // up to the eight drawn. One update may split several, hence no exact number above.
    EXPECT_EQ(split + field.CountIn(PT_WATR, 100, 100, 102, 102), 8);
}
