// Power and timing: the battery, broken electronics, WireWorld wire, tungsten filaments, the delay line and
// the wireless transmitter.
#include <cmath>
#include <limits>
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

int IndexOfMark(const FieldArt &field, char ch)
{
    const Point p = field.At(ch);
    return field.IndexAt(p.x, p.y);
}

float &PressureAt(FieldArt &field, int x, int y)
{
    return field.Sim().pressure[y / CELL][x / CELL];
}

// The pixels of a closed WireWorld loop around the rectangle (x0, y0)..(x0 + w - 1, y0 + h - 1) with its
// corners cut, clockwise from the top left: every cell touches exactly two others, so an electron runs
// round it one cell per frame.
std::vector<Point> LoopCells(int x0, int y0, int w, int h)
{
    std::vector<Point> cells;
    for (int x = x0 + 1; x <= x0 + w - 2; x++)
        cells.push_back({x, y0});
    for (int y = y0 + 1; y <= y0 + h - 2; y++)
        cells.push_back({x0 + w - 1, y});
    for (int x = x0 + w - 2; x >= x0 + 1; x--)
        cells.push_back({x, y0 + h - 1});
    for (int y = y0 + h - 2; y >= y0 + 1; y--)
        cells.push_back({x0, y});
    return cells;
}
} // namespace

// ---- Battery -------------------------------------------------------------------------------------------

TEST_F(FieldArtTest, BatterySparksRestingConductorsInItsSquareExceptTheCorners)
{
    field.Draw(100, 100, {"MMMMM", "MMMMM", "MMBMM", "MMMMM", "MMMMM"}, {{'B', PT_BTRY}, {'M', PT_METL}});
    field.Part(101, 101).life = 2; // still resting from an earlier spark
    const float before = field.TempAt(100, 101);
    EXPECT_EQ(RunUpdate(field, IndexOfMark(field, 'B')), 0);
    for (int dx = -2; dx <= 2; dx++)
        for (int dy = -2; dy <= 2; dy++)
        {
            if (!dx && !dy)
                continue;
            const bool corner = std::abs(dx) == 2 && std::abs(dy) == 2;
            const bool resting = dx == -1 && dy == -1;
            SCOPED_TRACE(testing::Message() << "offset " << dx << ", " << dy);
            if (corner || resting)
                EXPECT_EQ(field.TypeAt(102 + dx, 102 + dy), PT_METL);
            else
            {
                EXPECT_EQ(field.TypeAt(102 + dx, 102 + dy), PT_SPRK);
                EXPECT_EQ(field.CtypeAt(102 + dx, 102 + dy), PT_METL);
                EXPECT_EQ(field.LifeAt(102 + dx, 102 + dy), 4);
            }
        }
    EXPECT_EQ(field.TempAt(100, 101), before); // no heating, unlike the spark tool
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, BatteryLeavesInsulatedAndSpecialConductorsAlone)
{
    // The conductors with rules of their own, and those without PROP_CONDUCTS.
    const int kinds[] = {PT_WATR, PT_SLTW, PT_NTCT, PT_PTCT, PT_INWR, PT_INST, PT_QRTZ};
    for (int kind : kinds)
    {
        SCOPED_TRACE(testing::Message() << "element " << kind);
        FieldArt f;
        f.Draw(100, 100, {"XXX", "XBX", "XXX"}, {{'B', PT_BTRY}, {'X', kind}});
        RunUpdate(f, IndexOfMark(f, 'B'));
        for (const Point &p : f.AllAt('X'))
            EXPECT_EQ(f.TypeAt(p), kind);
    }
    // METL two pixels away with INSL at the midpoint.
    field.Draw(100, 100, {"BIM"}, {{'B', PT_BTRY}, {'I', PT_INSL}, {'M', PT_METL}});
    RunUpdate(field, IndexOfMark(field, 'B'));
    EXPECT_EQ(field.TypeAt(102, 100), PT_METL);
}

// ---- Broken electronics ---------------------------------------------------------------------------------

TEST_F(FieldArtTest, BrokenElectronicsHeatUnderPressureOnlyWhileRecovering)
{
    struct Case
    {
        int life;
        float pressure, gain;
    } cases[] = {{0, 20.0f, 0.0f}, {3, 20.0f, 2.5f}, {3, 10.0f, 0.0f}, {1, 10.5f, 1.3125f}, {2, NaN, 0.0f}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "life " << c.life << ", pressure " << c.pressure);
        FieldArt f;
        const int i = f.Put(100, 100, Glyph(PT_BREC).Life(c.life).Temp(300.0f));
        PressureAt(f, 100, 100) = c.pressure;
        EXPECT_EQ(RunUpdate(f, i), 0);
        EXPECT_EQ(f.TypeAt(100, 100), PT_BREC);
        EXPECT_FLOAT_EQ(f.TempAt(100, 100), 300.0f + c.gain);
    }
}

TEST_F(FieldArtTest, HotCompressedBrokenElectronicsSometimesTurnIntoExoticMatter)
{
    const int i = field.Put(100, 100, PT_BREC);
    PressureAt(field, 100, 100) = 40.0f;
    int exotic = 0;
    const int tries = 4000;
    for (int k = 0; k < tries; k++)
    {
        Particle &p = field.Sim().parts[i];
        if (p.type != PT_BREC)
            field.Sim().ChangePartType(i, 100, 100, PT_BREC);
        p.life = 1;
        p.temp = 9500.0f;
        EXPECT_EQ(RunUpdate(field, i), 0);
        EXPECT_FLOAT_EQ(p.temp, 9505.0f); // heated in the frame it changes too
        if (p.type == PT_EXOT)
        {
            exotic++;
            EXPECT_EQ(p.life, 1000);
        }
    }
    // 1 in 200: about 20 of 4000.
    EXPECT_GT(exotic, 5);
    EXPECT_LT(exotic, 45);
    ExpectFieldConsistent(field.Sim());
}

// ---- WireWorld wire -------------------------------------------------------------------------------------

TEST_F(FieldArtTest, ElectronCyclesAClosedWireLoopWithThePeriodOfItsLength)
{
    const struct
    {
        int w, h;
    } loops[] = {{6, 5}, {12, 4}};
    for (const auto &size : loops)
    {
        FieldArt f;
        const std::vector<Point> cells = LoopCells(100, 100, size.w, size.h);
        const int n = int(cells.size());
        SCOPED_TRACE(testing::Message() << "loop of " << n);
        for (const Point &p : cells)
            f.Put(p.x, p.y, PT_WIRE);
        f.Part(cells[1].x, cells[1].y).ctype = 1; // the head
        f.Part(cells[0].x, cells[0].y).ctype = 2; // its tail
        auto states = [&] {
            std::vector<int> s;
            for (const Point &p : cells)
                s.push_back(f.CtypeAt(p));
            return s;
        };
        const std::vector<int> start = states();
        for (int frame = 1; frame <= n; frame++)
        {
            f.Step(1);
            std::vector<int> expected(n, 0);
            expected[(1 + frame) % n] = 1;
            expected[frame % n] = 2;
            ASSERT_EQ(states(), expected) << "frame " << frame;
            if (frame < n)
            {
                EXPECT_NE(states(), start);
            }
        }
        EXPECT_EQ(states(), start);
    }
}

TEST_F(FieldArtTest, IdleWireBecomesAHeadNextToOneOrTwoHeads)
{
    for (int heads = 0; heads <= 4; heads++)
    {
        SCOPED_TRACE(testing::Message() << heads << " heads");
        FieldArt f;
        // Heads on the left column and above; they see only each other and the centre wire.
        const Point spots[] = {{99, 99}, {99, 100}, {99, 101}, {100, 99}};
        const int centre = f.Put(100, 100, PT_WIRE);
        for (int k = 0; k < heads; k++)
            f.Put(spots[k].x, spots[k].y, Glyph(PT_WIRE).Tmp(1));
        f.Sim().parts[centre].tmp = 0;
        RunUpdate(f, centre);
        EXPECT_EQ(f.CtypeAt(100, 100), heads == 1 || heads == 2 ? 1 : 0);
    }
}

TEST_F(FieldArtTest, WireStateFollowsItsPreviousStateAndTheSiliconAtItsEnds)
{
    struct Case
    {
        const char *what;
        int previous;    // the wire's tmp
        int sparkCtype;  // the spark beside it (0: none)
        int sparkLife;
        int expected;    // its ctype after the update
    } cases[] = {
        {"head becomes tail", 1, 0, 0, 2},
        {"tail becomes idle", 2, 0, 0, 0},
        {"wild state is idle", 7, 0, 0, 0},
        {"PSCN spark at life 3 starts a head", 0, PT_PSCN, 3, 1},
        {"...even on a head", 1, PT_PSCN, 3, 1},
        {"PSCN spark at life 2 does nothing", 0, PT_PSCN, 2, 0},
        {"NSCN spark does nothing", 0, PT_NSCN, 3, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FieldArt f;
        const int wire = f.Put(100, 100, Glyph(PT_WIRE).Tmp(c.previous));
        // A head beside it that an idle wire would count; a wild or non-idle wire must not.
        f.Put(100, 101, Glyph(PT_WIRE).Tmp(c.previous == 7 ? 1 : 0));
        if (c.sparkCtype)
            PutSpark(f, 99, 100, c.sparkCtype, c.sparkLife);
        RunUpdate(f, wire);
        EXPECT_EQ(f.CtypeAt(100, 100), c.expected);
    }
}

TEST_F(FieldArtTest, WireThatWasAHeadSparksRestingNSilicon)
{
    field.Draw(100, 100, {"NW", " N"}, {{'W', PT_WIRE}, {'N', PT_NSCN}});
    field.Part(101, 101).life = 2; // resting
    field.Part(101, 100).tmp = 1;
    RunUpdate(field, field.IndexAt(101, 100));
    EXPECT_EQ(field.TypeAt(100, 100), PT_SPRK);
    EXPECT_EQ(field.CtypeAt(100, 100), PT_NSCN);
    EXPECT_EQ(field.TypeAt(101, 101), PT_NSCN);
    EXPECT_EQ(field.LifeAt(101, 101), 2);

    // An idle wire sparks nothing.
    field.Part(101, 101).life = 0;
    field.Part(101, 100).tmp = 0;
    RunUpdate(field, field.IndexAt(101, 100));
    EXPECT_EQ(field.TypeAt(101, 101), PT_NSCN);
}

// ---- Tungsten ------------------------------------------------------------------------------------------

TEST_F(FieldArtTest, TungstenNextToOxygenFailsWhenHotEnough)
{
    const int i = field.Put(100, 100, PT_TUNG);
    field.Put(101, 100, PT_O2);
    const float meltingPoint = field.Sim().elements[PT_TUNG].HighTemperature;

    // At 2300 K the oxygen does nothing.
    field.Sim().parts[i].temp = 2300.0f;
    EXPECT_EQ(RunUpdate(field, i), 0);
    EXPECT_EQ(field.TypeAt(100, 100), PT_TUNG);

    int bursts = 0, fires = 0, lavas = 0;
    for (int k = 0; k < 2000; k++)
    {
        Particle &p = field.Sim().parts[i];
        if (p.type != PT_TUNG)
            field.Sim().ChangePartType(i, 100, 100, PT_TUNG);
        p.temp = 3000.0f;
        p.ctype = 0;
        p.life = 0;
        p.vx = p.vy = 0.0f;
        PressureAt(field, 100, 100) = 0.0f;
        ASSERT_EQ(RunUpdate(field, i), 1);
        if (p.type == PT_TUNG)
        {
            bursts++;
            EXPECT_FLOAT_EQ(PressureAt(field, 100, 100), 50.0f);
            EXPECT_GE(p.temp, meltingPoint + 200.0f);
            EXPECT_LE(p.temp, meltingPoint + 799.0f);
            EXPECT_LE(std::abs(p.vx), 50.0f);
        }
        else if (p.type == PT_FIRE)
        {
            fires++;
            EXPECT_GE(p.life, 0);
            EXPECT_LE(p.life, 499);
        }
        else
        {
            lavas++;
            EXPECT_EQ(p.type, PT_LAVA);
            EXPECT_EQ(p.ctype, PT_TUNG);
        }
    }
    // 1/50 bursts, 1/100 of the rest fire: about 40 and 20 of 2000.
    EXPECT_GT(bursts, 15);
    EXPECT_LT(bursts, 75);
    EXPECT_GT(fires, 5);
    EXPECT_LT(fires, 45);
    EXPECT_GT(lavas, 1800);
    field.Sim().RebuildParticleMaps(false);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, TungstenMeltsOnlyAboveItsMeltingPoint)
{
    const float meltingPoint = field.Sim().elements[PT_TUNG].HighTemperature;
    const int i = field.Put(100, 100, PT_TUNG);
    auto failures = [&](float temp) {
        int n = 0;
        for (int k = 0; k < 1000; k++)
        {
            Particle &p = field.Sim().parts[i];
            if (p.type != PT_TUNG)
                field.Sim().ChangePartType(i, 100, 100, PT_TUNG);
            p.temp = temp;
            PressureAt(field, 100, 100) = 0.0f; // a burst raised it
            n += RunUpdate(field, i);
        }
        return n;
    };
    EXPECT_EQ(failures(meltingPoint), 0);
    const int above = failures(meltingPoint + 1.0f); // 1 in 20
    EXPECT_GT(above, 25);
    EXPECT_LT(above, 80);

    // A script that lowers the melting point lowers the threshold with it.
    field.Sim().elements[PT_TUNG].HighTemperature = 1000.0f;
    EXPECT_GT(failures(1500.0f), 25);
    field.Sim().RebuildParticleMaps(false);
    ExpectFieldConsistent(field.Sim());
}

TEST_F(FieldArtTest, HotTungstenInTheFieldMeltsIntoLavaThatRemembersIt)
{
    field.Draw(100, 100, {"T"}, {{'T', Glyph(PT_TUNG).Temp(4500.0f)}});
    ASSERT_GT(field.StepUntil(400, [&] { return field.TypeAt(100, 100) != PT_TUNG; }), 0);
    EXPECT_EQ(field.TypeAt(100, 100), PT_LAVA);
    EXPECT_EQ(field.CtypeAt(100, 100), PT_TUNG);
}

TEST_F(FieldArtTest, TungstenShattersWhenThePressureChangesFast)
{
    const struct
    {
        float pressure;
        bool shatters;
    } cases[] = {{5.0f, false}, {5.5f, true}, {-5.0f, false}, {-5.5f, true}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pressure 0 -> " << c.pressure);
        FieldArt f;
        const int i = f.Put(100, 100, PT_TUNG); // remembers the pressure 0 of its cell
        PressureAt(f, 100, 100) = c.pressure;
        EXPECT_EQ(RunUpdate(f, i), c.shatters ? 1 : 0);
        EXPECT_EQ(f.TypeAt(100, 100), c.shatters ? PT_BRMT : PT_TUNG);
        EXPECT_EQ(f.CtypeAt(100, 100), c.shatters ? PT_TUNG : 0);
        if (!c.shatters)
        {
            // The new pressure is the reference from now on: holding it does not shatter.
            EXPECT_EQ(RunUpdate(f, i), 0);
            EXPECT_EQ(f.TypeAt(100, 100), PT_TUNG);
        }
    }
}

// ---- Delay line ----------------------------------------------------------------------------------------

TEST_F(FieldArtTest, BatteryFedSiliconIntoADelayLineSparksTheNSiliconFourFramesLater)
{
    // BTRY, a PSCN line, the DLAY at its default 277.15 K, a gap, and the NSCN out of the PSCN's reach.
    field.Draw(100, 100, {"BPPPPD.N"}, {{'B', PT_BTRY}, {'P', PT_PSCN}, {'D', PT_DLAY}, {'N', PT_NSCN}});
    const Point d = field.At('D'), n = field.At('N');
    EXPECT_FLOAT_EQ(field.TempAt(d), 277.15f);
    const int started = field.StepUntil(50, [&] { return field.LifeAt(d) != 0; });
    ASSERT_GT(started, 0);
    // The count runs down one a frame, whatever the sparks around it do, and the NSCN stays at rest.
    for (int left = 4; left >= 1; left--)
    {
        EXPECT_EQ(field.LifeAt(d), left);
        EXPECT_EQ(field.TypeAt(n), PT_NSCN);
        field.Step(1);
    }
    EXPECT_EQ(field.TypeAt(n), PT_SPRK);
    EXPECT_EQ(field.CtypeAt(n), PT_NSCN);
    // The battery keeps feeding it: the line fires again and again.
    int again = 0;
    for (int k = 0; k < 60; k++)
    {
        const bool wasResting = field.TypeAt(n) == PT_NSCN;
        field.Step(1);
        again += wasResting && field.TypeAt(n) == PT_SPRK;
    }
    EXPECT_GE(again, 3);
}

TEST_F(FieldArtTest, DelayLineDelayFollowsItsTemperature)
{
    const struct
    {
        float temp;
        int delay;
    } cases[] = {{274.15f, 1}, {277.15f, 4}, {373.15f, 100}, {250.0f, 1}, {273.15f, 1}, {NaN, 1}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "temp " << c.temp);
        FieldArt f;
        f.Draw(100, 100, {".D.N"}, {{'D', Glyph(PT_DLAY).Temp(c.temp)}, {'N', PT_NSCN}});
        PutSpark(f, 100, 100, PT_PSCN, 3);
        const Point d = f.At('D');
        const int i = f.IndexAt(d.x, d.y);
        RunUpdate(f, i);
        EXPECT_EQ(f.LifeAt(d), c.delay);
        EXPECT_GE(f.TempAt(d), 274.15f); // put back to its lowest setting
        f.Part(100, 100).life = 0;       // the spark is gone
        f.Part(100, 100).ctype = PT_METL;
        for (int k = 1; k < c.delay; k++)
            RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(103, 100), PT_NSCN);
        RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(103, 100), PT_SPRK);
        EXPECT_EQ(f.LifeAt(d), 0);
    }
}

TEST_F(FieldArtTest, DelayLineSparksOnlyUnshieldedRestingNSilicon)
{
    // Sparks out at the NSCN below; the one to the right sits behind INSL, the one above is resting.
    field.Draw(100, 100, {" R", "", " DIN", "", " N"},
               {{'D', Glyph(PT_DLAY).Life(1)}, {'I', PT_INSL}, {'N', PT_NSCN}, {'R', Glyph(PT_NSCN).Life(2)}});
    RunUpdate(field, IndexOfMark(field, 'D'));
    EXPECT_EQ(field.TypeAt(101, 104), PT_SPRK);
    EXPECT_EQ(field.TypeAt(103, 102), PT_NSCN);
    EXPECT_EQ(field.TypeAt(101, 100), PT_NSCN);
    EXPECT_EQ(field.LifeAt(101, 100), 2);
}

TEST_F(FieldArtTest, TouchingDelayLinesCountDownInStep)
{
    // A row of DLAY started at its left end by a PSCN spark: the count spreads along the row.
    field.Draw(100, 100, {".DDDDD"}, {{'D', PT_DLAY}});
    PutSpark(field, 100, 100, PT_PSCN, 3);
    field.Step(1);
    const std::vector<int> first = field.LifeAlong(101, 100, 105, 100);
    EXPECT_EQ(first, std::vector<int>(5, first[0]));
    EXPECT_GT(first[0], 0);
    field.Step(1);
    EXPECT_EQ(field.LifeAlong(101, 100, 105, 100), std::vector<int>(5, first[0] - 1));
}

// ---- Wireless transmitter ------------------------------------------------------------------------------

TEST_F(FieldArtTest, WifiChannelComesFromTemperature)
{
    const struct
    {
        float temp;
        int channel;
    } cases[] = {
        {295.15f, 3},   {373.14f, 3},     {373.15f, 4},     {73.16f, 1},   {73.14f, 0},
        {10.0f, 0},     {-500.0f, 0},     {99973.15f, 1000}, {1.0e9f, 1000}, {NaN, 0},
        {std::numeric_limits<float>::infinity(), 1000}, {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "temp " << c.temp);
        FieldArt f;
        const int i = f.Put(100, 100, Glyph(PT_WIFI).Temp(c.temp));
        RunUpdate(f, i);
        EXPECT_EQ(f.TmpAt(100, 100), c.channel);
    }
}

TEST_F(FieldArtTest, WifiCarriesASparkAcrossTheFieldOnItsChannelOnly)
{
    // A PSCN spark by the sender; receivers far away on the same and on another channel.
    field.Draw(100, 100, {".W"}, {{'W', PT_WIFI}});
    PutSpark(field, 100, 100, PT_PSCN, 4);
    field.Draw(300, 200, {"WN"}, {{'W', PT_WIFI}, {'N', PT_NSCN}});
    field.Draw(300, 250, {"WN", "PI"},
               {{'W', Glyph(PT_WIFI).Temp(400.0f)}, {'N', PT_NSCN}, {'P', PT_PSCN}, {'I', PT_INWR}});
    const int frames = field.StepUntil(10, [&] { return field.TypeAt(301, 200) == PT_SPRK; });
    EXPECT_GT(frames, 0);
    EXPECT_EQ(field.CtypeAt(301, 200), PT_NSCN);
    field.Step(10);
    EXPECT_EQ(field.TypeAt(301, 250), PT_NSCN);
    EXPECT_EQ(field.TypeAt(300, 251), PT_PSCN);
    EXPECT_EQ(field.TypeAt(301, 251), PT_INWR);
}

TEST_F(FieldArtTest, WifiHearsOnlyLiveSparksNotFromNSilicon)
{
    const struct
    {
        int ctype, life;
        bool heard;
    } cases[] = {{PT_METL, 4, true}, {PT_PSCN, 3, true}, {PT_METL, 2, false}, {PT_NSCN, 4, false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "spark of " << c.ctype << " at life " << c.life);
        FieldArt f;
        const int i = f.Put(100, 100, PT_WIFI);
        PutSpark(f, 101, 101, c.ctype, c.life);
        RunUpdate(f, i);
        EXPECT_EQ(f.Sim().wirelessChannels[3][1], c.heard ? 1 : 0);
        EXPECT_EQ(f.Sim().wirelessPending, c.heard ? 2 : 0);
    }
}

TEST_F(FieldArtTest, ActiveWifiChannelSparksRestingSiliconAndInwardWireAround)
{
    field.Draw(100, 100, {"PNI", "RW ", "   "},
               {{'W', PT_WIFI}, {'P', PT_PSCN}, {'N', PT_NSCN}, {'I', PT_INWR}, {'R', Glyph(PT_PSCN).Life(1)}});
    Simulation &sim = field.Sim();
    sim.wirelessChannels[3][0] = 1;
    RunUpdate(field, IndexOfMark(field, 'W'));
    EXPECT_EQ(field.TypesAlong(100, 100, 102, 100), (std::vector<int>{PT_SPRK, PT_SPRK, PT_SPRK}));
    EXPECT_EQ(field.CtypeAlong(100, 100, 102, 100), (std::vector<int>{PT_PSCN, PT_NSCN, PT_INWR}));
    EXPECT_EQ(field.LifeAlong(100, 100, 102, 100), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(field.TypeAt(100, 101), PT_PSCN); // resting
    // The sparks it just made do not re-trigger its channel in the same update.
    EXPECT_EQ(sim.wirelessChannels[3][1], 0);
    EXPECT_EQ(sim.wirelessPending, 0);

    // Two frames after the last spark both halves are clear; Clear leaves nothing pending.
    sim.wirelessChannels[7][1] = 1;
    sim.wirelessPending = 2;
    sim.Clear();
    EXPECT_EQ(sim.wirelessPending, 0);
    EXPECT_EQ(sim.wirelessChannels[3][0], 0);
    EXPECT_EQ(sim.wirelessChannels[7][1], 0);
}
