#pragma once
// xoroshiro128+ on two 64-bit words (constants 55, 14, 36). Not cryptographic: it drives every random
// decision of the simulation and renderer, so a seed must reproduce the same sequence bit for bit and a
// draw must stay a handful of integer operations.
#include <cstdint>
#include <memory>

class RandomGenerator
{
public:
    uint64_t s0;
    uint64_t s1;

    // Seeded from the clock: s0 = the time in seconds (as a signed 32-bit value, sign-extended), s1 = 614.
    RandomGenerator();

    void Seed(uint32_t seed)
    {
        s0 = seed;
        s1 = seed;
    }

    uint64_t Next64() { return Step(); }
    uint32_t Next32() { return uint32_t(Step()); }
    int Next31() { return int(uint32_t(Step()) & 0x7FFFFFFFu); }

    // lo..hi, both ends included; lo <= hi. The remainder is taken directly (no rejection), which is part
    // of the sequence every seed reproduces.
    int Between(int lo, int hi)
    {
        uint32_t width = uint32_t(hi) - uint32_t(lo) + 1u;
        uint32_t r = uint32_t(Step());
        // A width of 0 is the whole 32-bit range: any value is in it (and there is nothing to divide by).
        uint32_t offset = width ? r % width : r;
        return int(uint32_t(lo) + offset);
    }

    // True with probability numerator / denominator. A negative numerator is refused without a step.
    bool Chance(int numerator, int denominator)
    {
        if (numerator < 0)
            return false;
        uint64_t r = Step();
        uint64_t d = uint32_t(denominator);
        // Odds over nothing: any positive numerator outweighs a denominator of 0.
        if (!d)
            return numerator > 0;
        return r % d < uint64_t(numerator);
    }

    // In [0, 1]; the 128 largest low words give exactly 1.0.
    float Uniform01() { return float(uint32_t(Step())) * 0x1p-32f; }

private:
    uint64_t Step()
    {
        uint64_t r = s0 + s1;
        uint64_t t = s0 ^ s1;
        s0 = Rotl(s0, 55) ^ t ^ (t << 14);
        s1 = Rotl(t, 36);
        return r;
    }

    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
};

// The chance that at least one of n trials of probability p succeeds: 1 - (1 - p)^n.
float ChanceOfAny(int n, float p);

// Draws a success count of n trials of probability p (0 <= p < 1) from a cumulative table of `count`
// entries; counts of `count` or more successes all come out as `count`.
class BinomialGenerator
{
public:
    BinomialGenerator(unsigned n, float p, unsigned count);
    BinomialGenerator(const BinomialGenerator &) = delete;
    BinomialGenerator &operator=(const BinomialGenerator &) = delete;

    // u is a uniform number, normally RandomGenerator::Uniform01; a NaN gives 0.
    unsigned Draw(float u) const;

    const float *Cumulative() const { return cumulative.get(); }
    unsigned Count() const { return count; }

private:
    std::unique_ptr<float[]> cumulative;
    unsigned count;
};

// The two process-wide generators, both seeded from the clock like a default-constructed generator, for
// whatever belongs to no field or renderer (a screen's choice of text). A field draws from its own pair
// (Simulation::rng and sideRng), a renderer from its own.
//
// A generator must never be drawn from by two threads at once. The shared instances belong to the thread
// that started the program; any other thread (for example a worker drawing save thumbnails) gets a pair
// of its own, seeded from the clock on its first use.
RandomGenerator &RandomSource();
RandomGenerator &StartupRandom();

// For tests and reproducible runs: seeds both of the calling thread's generators.
void SeedRandomSources(uint32_t simulationSeed, uint32_t startupSeed);
inline void SeedRandomSources(uint32_t seed)
{
    SeedRandomSources(seed, seed);
}
