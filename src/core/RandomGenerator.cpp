#include "core/RandomGenerator.h"

#include <cmath>
#include <ctime>
#include <thread>

RandomGenerator::RandomGenerator()
    : s0(uint64_t(int64_t(int32_t(std::time(nullptr))))), s1(614)
{}

float ChanceOfAny(int n, float p)
{
    float q = 1.0f - p;
    return float(1.0 - std::pow(double(q), double(n)));
}

BinomialGenerator::BinomialGenerator(unsigned n, float p, unsigned outcomes)
    : cumulative(outcomes ? new float[outcomes] : nullptr), count(outcomes)
{
    if (!count)
        return;
    std::unique_ptr<float[]> probability(new float[count]);
    float d = std::pow(1.0f - p, float(n));
    float ratio = p / (1.0f - p);
    // The coefficient is carried in double precision: it cannot wrap, and it stays finite far beyond the
    // trial counts in use.
    double coefficient = 1.0;
    for (unsigned i = 0; i < count; ++i)
    {
        if (i > 0)
            coefficient = i > n ? 0.0 : coefficient * (double(n) - double(i) + 1.0) / double(i);
        probability[i] = float(coefficient * double(d));
        d = d * ratio;
    }
    cumulative[0] = probability[0];
    for (unsigned i = 1; i < count; ++i)
        cumulative[i] = cumulative[i - 1] + probability[i];
}

unsigned BinomialGenerator::Draw(float u) const
{
    if (std::isnan(u))
        return 0;
    for (unsigned i = 0; i < count; ++i)
        if (u < cumulative[i])
            return i;
    return count;
}

namespace
{
// The thread that started the program owns the shared generators. The first call fixes it, and the
// file-scope initialiser below makes that call during static initialisation, on the starting thread.
bool OnOwnerThread()
{
    static const std::thread::id owner = std::this_thread::get_id();
    return std::this_thread::get_id() == owner;
}

RandomGenerator &SharedSimulation()
{
    static RandomGenerator generator;
    return generator;
}

RandomGenerator &SharedStartup()
{
    static RandomGenerator generator;
    return generator;
}

// Each thread binds each accessor once; the pointers are constant-initialised, so the common path is
// one thread-local load.
thread_local RandomGenerator *threadSimulation = nullptr;
thread_local RandomGenerator *threadStartup = nullptr;

struct ThreadOwnGenerators
{
    RandomGenerator simulation, startup;
};

ThreadOwnGenerators &OwnGenerators()
{
    thread_local ThreadOwnGenerators own;
    return own;
}

// Fixes the owning thread and builds the start-up generator while the program starts.
[[maybe_unused]] const bool startupBuilt = (OnOwnerThread(), StartupRandom(), true);
}

RandomGenerator &RandomSource()
{
    if (!threadSimulation)
        threadSimulation = OnOwnerThread() ? &SharedSimulation() : &OwnGenerators().simulation;
    return *threadSimulation;
}

RandomGenerator &StartupRandom()
{
    if (!threadStartup)
        threadStartup = OnOwnerThread() ? &SharedStartup() : &OwnGenerators().startup;
    return *threadStartup;
}

void SeedRandomSources(uint32_t simulationSeed, uint32_t startupSeed)
{
    RandomSource().Seed(simulationSeed);
    StartupRandom().Seed(startupSeed);
}
