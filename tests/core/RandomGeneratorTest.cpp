/*
 * Pins the exact number sequences of the generator, the table-based binomial draws and the random
 * sources of each thread. A draw is made from the sum of the two state words and then moves the
 * state on, so WithState can choose the next output directly. Comparing a generator with a copy of
 * itself shows whether a call took a step. The order of the calls within a test is part of what it
 * checks, because every step changes the draws after it.
 */
#include "core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <thread>

namespace
{
RandomGenerator WithState(uint64_t s0, uint64_t s1)
{
    RandomGenerator generator;
    generator.s0 = s0;
    generator.s1 = s1;
    return generator;
}
}

TEST(RandomGenerator, SeedOneGivesTheKnownFirstOutputs)
{
    RandomGenerator generator;
    generator.Seed(1);
    // The seed goes into both words, so the first output is 1 + 1. The step then leaves a single
    // bit, number 55, in s0 and nothing in s1, and their sum is the second output.
    EXPECT_EQ(generator.Next64(), 2u);
    EXPECT_EQ(generator.s0, 0x0080000000000000u);
    EXPECT_EQ(generator.s1, 0u);
    EXPECT_EQ(generator.Next64(), 0x0080000000000000u);
}

TEST(RandomGenerator, SeedZeroYieldsZeroForEveryDraw)
{
    // A state of two zero words steps to itself, so each draw is 0: Between returns its lower
    // bound and Chance succeeds because 0 is below 1.
    RandomGenerator generator;
    generator.Seed(0);
    EXPECT_EQ(generator.Next64(), 0u);
    EXPECT_EQ(generator.Next32(), 0u);
    EXPECT_EQ(generator.Next31(), 0);
    EXPECT_EQ(generator.Between(-7, 9), -7);
    EXPECT_EQ(generator.Uniform01(), 0.0f);
    EXPECT_TRUE(generator.Chance(1, 1000));
}

// Every draw kind, one step each, against values worked out independently of this implementation.
TEST(RandomGenerator, ReproducesTheReferenceSequence)
{
    // The two words add up to all ones, which is the first output. The lines below continue one
    // sequence, so adding, removing or moving a draw changes the results after it.
    auto generator = WithState(0x0123456789ABCDEFu, 0xFEDCBA9876543210u);
    EXPECT_EQ(generator.Next64(), 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(generator.Next64(), 0xF78091A2B3C4EA18u);
    EXPECT_EQ(generator.Next32(), 0xE0125D67u);
    EXPECT_EQ(generator.Next31(), 0x00FA97B9);
    EXPECT_EQ(generator.Between(-50, 50), 43);
    EXPECT_EQ(generator.Between(-50, 50), -24);
    EXPECT_EQ(generator.Between(-50, 50), -37);
    EXPECT_TRUE(generator.Chance(3, 10));
    EXPECT_TRUE(generator.Chance(3, 10));
    EXPECT_FALSE(generator.Chance(3, 10));
    EXPECT_EQ(generator.Uniform01(), 0.3734816312789917f);
    EXPECT_EQ(generator.Uniform01(), 0.43925464153289795f);
}

TEST(RandomGenerator, SeedFromTheClockAnd614)
{
    // The constructor reads the clock itself. Readings on both sides allow for a second that ticks
    // over in between.
    auto before = std::time(nullptr);
    RandomGenerator generator;
    auto after = std::time(nullptr);
    uint64_t first = generator.Next64();
    EXPECT_GE(first, uint64_t(before) + 614);
    EXPECT_LE(first, uint64_t(after) + 614);
}

TEST(RandomGenerator, RefusedChanceTakesNoStepButZeroOddsDo)
{
    auto reference = WithState(11, 22);
    // The copy stands still while generator is tried. Equal next outputs prove that the refused
    // chance used no step.
    auto generator = reference;
    EXPECT_FALSE(generator.Chance(-1, 10));
    EXPECT_EQ(generator.Next64(), reference.Next64());

    generator = WithState(11, 22);
    reference = generator;
    EXPECT_FALSE(generator.Chance(0, 10));
    // Moves the reference by hand to match the one step that the zero odds took. Between(5, 5)
    // further down also takes a step although its result is fixed.
    reference.Next64();
    EXPECT_EQ(generator.Next64(), reference.Next64());

    generator = WithState(11, 22);
    reference = generator;
    EXPECT_EQ(generator.Between(5, 5), 5);
    reference.Next64();
    EXPECT_EQ(generator.Next64(), reference.Next64());
}

TEST(RandomGenerator, DrawsStayInTheirRanges)
{
    RandomGenerator generator;
    generator.Seed(614);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i)
    {
        int v = generator.Between(-50, 50);
        ASSERT_GE(v, -50);
        ASSERT_LE(v, 50);
        // Noting both ends shows that the bounds are inclusive. There are 101 possible values and
        // 20000 draws, and the fixed seed makes the outcome repeatable.
        sawLow |= v == -50;
        sawHigh |= v == 50;
        ASSERT_GE(generator.Next31(), 0);
        float u = generator.Uniform01();
        ASSERT_GE(u, 0.0f);
        // The upper end is included, since rounding to float can produce exactly 1.
        ASSERT_LE(u, 1.0f);
        ASSERT_TRUE(generator.Chance(10, 10));
        ASSERT_FALSE(generator.Chance(0, 1));
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(RandomGenerator, Uniform01ReachesOneForTheTopLowWords)
{
    // The step's output is s0 + s1, so the state words choose the low 32 bits directly.
    for (uint64_t low : { 0xFFFFFF80u, 0xFFFFFFC0u, 0xFFFFFFFFu })
        EXPECT_EQ(WithState(low, 0).Uniform01(), 1.0f) << std::hex << low;
    // Just below 2^32 floats lie 256 apart. 0xFFFFFF80 is halfway and rounds up to 2^32, giving 1,
    // while 0xFFFFFF7F is one less and rounds down.
    EXPECT_LT(WithState(0xFFFFFF7Fu, 0).Uniform01(), 1.0f);
}

TEST(RandomGenerator, DegenerateBoundsDoNotTrap)
{
    // The whole int range (a width that wraps to 0) and a denominator of 0 must not divide by zero.
    auto generator = WithState(0x80000005u, 0);
    // The width 2^32 does not fit in 32 bits, so the draw is added to the lower bound unreduced.
    // The sum wraps around: 0x80000005 + 0x80000000 leaves 5.
    EXPECT_EQ(generator.Between(INT32_MIN, INT32_MAX), int(0x80000005u + 0x80000000u));
    EXPECT_TRUE(generator.Chance(1, 0));
    EXPECT_FALSE(generator.Chance(0, 0));
}

TEST(ChanceOfAny, MatchesTheClosedForm)
{
    EXPECT_EQ(ChanceOfAny(0, 0.3f), 0.0f);
    EXPECT_EQ(ChanceOfAny(5, 0.0f), 0.0f);
    EXPECT_EQ(ChanceOfAny(1, 1.0f), 1.0f);
    EXPECT_EQ(ChanceOfAny(7, 1.0f), 1.0f);
    // The chance of at least one success is 1 - (1 - p)^n, here 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(ChanceOfAny(2, 0.5f), 0.75f);
    // The subtraction is done in float and the power in double. The exact comparison holds only
    // with this mix of precisions.
    EXPECT_EQ(ChanceOfAny(3, 0.1f), float(1.0 - std::pow(double(1.0f - 0.1f), 3.0)));
}

TEST(BinomialGenerator, NoTrialsAlwaysGivesZeroSuccesses)
{
    // The arguments are the number of trials, the chance of success and the table size. Draw
    // returns the first index whose cumulative value is above its input, or the table size if
    // there is none, which is why 1.0 gives 10.
    BinomialGenerator binomial(0, 0.4f, 10);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(binomial.Cumulative()[i], 1.0f);
    EXPECT_EQ(binomial.Draw(0.0f), 0u);
    EXPECT_EQ(binomial.Draw(0.999f), 0u);
    EXPECT_EQ(binomial.Draw(1.0f), 10u);
}

TEST(BinomialGenerator, EmptyTableAndNaN)
{
    BinomialGenerator empty(5, 0.5f, 0);
    EXPECT_EQ(empty.Draw(0.0f), 0u);
    EXPECT_EQ(empty.Draw(1.0f), 0u);
    BinomialGenerator binomial(5, 0.5f, 10);
    // Comparisons with NaN are false, so the search stops at the first entry.
    EXPECT_EQ(binomial.Draw(std::nanf("")), 0u);
}

TEST(BinomialGenerator, TableIsFlatBeyondTheTrialCount)
{
    BinomialGenerator binomial(3, 0.5f, 10);
    const float *table = binomial.Cumulative();
    // Three fair trials have 1, 3, 3 and 1 of 8 outcomes, which add up to 1/8, 4/8 and 7/8. An
    // input of 0.2 lies between the first two entries and draws 1.
    EXPECT_EQ(table[0], 0.125f);
    EXPECT_EQ(table[1], 0.5f);
    EXPECT_EQ(table[2], 0.875f);
    for (unsigned i = 3; i < 10; ++i)
        EXPECT_EQ(table[i], table[3]);
    for (float u : { 0.0f, 0.2f, 0.6f, 0.9f, 0.99f })
        EXPECT_LE(binomial.Draw(u), 3u) << u;
    // An input equal to the last entry is not below it and so runs past the whole table.
    EXPECT_EQ(binomial.Draw(table[9]), 10u);
}

TEST(BinomialGenerator, SampleMeanMatchesTheDistribution)
{
    RandomGenerator generator;
    generator.Seed(2024);
    const unsigned n = 20;
    const float p = 0.25f;
    BinomialGenerator binomial(n, p, n + 1); // the table covers every outcome
    const int draws = 200000;
    double sum = 0, sumSquares = 0;
    for (int i = 0; i < draws; ++i)
    {
        double k = binomial.Draw(generator.Uniform01());
        sum += k;
        sumSquares += k * k;
    }
    double mean = sum / draws;
    double variance = sumSquares / draws - mean * mean;
    // The mean of 200000 draws strays by about sqrt(3.75 / 200000) = 0.0043, so the tolerance is
    // wide enough for chance and still shows a wrong table.
    EXPECT_NEAR(mean, n * p, 0.03);                 // n p = 5
    EXPECT_NEAR(variance, n * p * (1 - p), 0.1);    // n p (1 - p) = 3.75
}

TEST(BinomialGenerator, HugeTrialCountsStayFinite)
{
    // The number of ways to choose 9 of 235008 is about 6e42, more than a float can hold, so the
    // table must not pass through such a value.
    BinomialGenerator binomial(235008, 0.0001f, 10);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_TRUE(std::isfinite(binomial.Cumulative()[i])) << i;
}

TEST(ProcessRandom, SeedingReproducesBothSequences)
{
    SeedRandomSources(77, 78);
    uint64_t simulation = RandomSource().Next64();
    uint32_t startup = StartupRandom().Next32();
    // The sum of two equal words again: 77 + 77 for the first source and 78 + 78 for the second,
    // which shows which argument seeds which.
    EXPECT_EQ(simulation, 154u);
    EXPECT_EQ(startup, 156u);
    SeedRandomSources(77, 78);
    EXPECT_EQ(RandomSource().Next64(), simulation);
    EXPECT_EQ(StartupRandom().Next32(), startup);
    EXPECT_NE(&RandomSource(), &StartupRandom());
    EXPECT_EQ(&RandomSource(), &RandomSource());
}

TEST(ProcessRandom, OtherThreadsDrawFromTheirOwnGenerators)
{
    // A single argument seeds both sources, so each would give 5 + 5 = 10 next.
    SeedRandomSources(5);
    RandomGenerator *workerSimulation = nullptr, *workerStartup = nullptr;
    std::thread worker([&] {
        workerSimulation = &RandomSource();
        workerStartup = &StartupRandom();
        for (int i = 0; i < 1000; ++i)
            RandomSource().Next64(), StartupRandom().Next64();
    });
    worker.join();
    // The worker has ended and its generators may be gone with it, so the addresses are only
    // compared and not followed.
    EXPECT_NE(workerSimulation, &RandomSource());
    EXPECT_NE(workerStartup, &StartupRandom());
    // The main thread's sequences were not disturbed.
    EXPECT_EQ(RandomSource().Next64(), 10u);
    EXPECT_EQ(StartupRandom().Next64(), 10u);
}
