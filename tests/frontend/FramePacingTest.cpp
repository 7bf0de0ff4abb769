#include "frontend/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// A steady work time w from the start makes the average 0.2 w, 0.36 w, ...; these feed it long enough to
// sit on w.
FramePacer Settled(uint32_t work, float limit)
{
    FramePacer pacer;
    for (int i = 0; i < 200; ++i)
        pacer.AfterWork(work, limit);
    return pacer;
}

TEST(FramePacing, SleepHoldsTheCap)
{
    struct Case
    {
        uint32_t work;
        float limit;
        int sleep;
    };
    const Case cases[] {
        { 10, 60, 7 },      // 16.67 - 10 = 6.67, rounded
        { 17, 60, 0 },      // the work alone is longer than a frame
        { 0, 60, 17 },
        { 0, 2, 0 },        // a cap of 2 or less never sleeps
        { 0, 2.5f, 0 },     // truncated to 2
        { 0, 3, 333 },
        { 5, 30, 28 },      // 33.33 - 5
        { 0, 0, 0 },
        { 0, -5, 0 },
        { 0, std::numeric_limits<float>::quiet_NaN(), 0 },
        { 0, std::numeric_limits<float>::infinity(), 0 },
        { 0, 1e30f, 0 },
    };
    for (const Case &c : cases)
    {
        FramePacer pacer = Settled(c.work, c.limit);
        EXPECT_EQ(pacer.AfterWork(c.work, c.limit), c.sleep) << c.work << " ms at " << c.limit;
    }
}

TEST(FramePacing, AveragesWeighTheNewTime)
{
    FramePacer pacer;
    pacer.AfterWork(10, 60);
    EXPECT_DOUBLE_EQ(pacer.WorkAverage(), 2.0);
    pacer.AfterWork(10, 60);
    EXPECT_DOUBLE_EQ(pacer.WorkAverage(), 0.2 * 10 + 0.8 * 2.0);
    // The first sleep is measured against the still small average: a new loop starts from zero.
    EXPECT_EQ(FramePacer().AfterWork(10, 60), 15);

    pacer.AfterFrame(20);
    EXPECT_DOUBLE_EQ(pacer.FrameAverage(), 1.0);
    pacer.AfterFrame(20);
    EXPECT_DOUBLE_EQ(pacer.FrameAverage(), 0.05 * 20 + 0.95 * 1.0);
    EXPECT_FLOAT_EQ(pacer.MeasuredFps(), float(1000.0 / (0.05 * 20 + 0.95 * 1.0)));
    for (int i = 0; i < 1000; ++i)
        pacer.AfterFrame(20);
    EXPECT_NEAR(pacer.MeasuredFps(), 50.0f, 0.01f);
}

TEST(FramePacing, IntervalsFromTheLastEvent)
{
    LoopIntervals intervals;
    // Measured from 0, which the clock (milliseconds since SDL started) began at.
    EXPECT_FALSE(intervals.FpsPushDue(50));
    EXPECT_TRUE(intervals.FpsPushDue(51));
    EXPECT_FALSE(intervals.FpsPushDue(101));
    EXPECT_TRUE(intervals.FpsPushDue(102));

    EXPECT_FALSE(intervals.ClientTickDue(17));
    EXPECT_FALSE(intervals.ClientTickDue(1000));
    EXPECT_TRUE(intervals.ClientTickDue(1001));
    EXPECT_FALSE(intervals.ClientTickDue(2001));
    EXPECT_TRUE(intervals.ClientTickDue(2002));

    // The clock wraps after 49.7 days: the difference is taken in 32 bits.
    LoopIntervals wrapped { 0xFFFFFFF0u, 0xFFFFFFF0u };
    EXPECT_FALSE(wrapped.FpsPushDue(0x10));
    EXPECT_TRUE(wrapped.FpsPushDue(0x23));
    EXPECT_TRUE(wrapped.ClientTickDue(1000));
}

// A simulated loop at 60 fps with 10 ms of work: the frame settles near 17 ms (the sleep's rounding) and
// the client ticks once a second, not per frame.
TEST(FramePacing, SimulatedLoopWithInjectedClock)
{
    FramePacer pacer;
    LoopIntervals intervals;
    uint32_t now = 0;
    int ticks = 0, pushes = 0;
    float lastFps = 0;
    for (int frame = 0; frame < 600; ++frame)
    {
        const uint32_t start = now;
        now += 10;
        now += uint32_t(pacer.AfterWork(now - start, 60));
        pacer.AfterFrame(now - start);
        if (intervals.FpsPushDue(start))
        {
            ++pushes;
            lastFps = pacer.MeasuredFps();
        }
        if (intervals.ClientTickDue(start))
            ++ticks;
    }
    EXPECT_NEAR(lastFps, 1000.0f / 17, 0.5f);
    EXPECT_NEAR(ticks, int(now / 1000), 1);
    EXPECT_NEAR(pushes, int(now / 51), 20);
}
}
