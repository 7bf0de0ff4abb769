#include "frontend/FramePacing.h"

#include <cmath>

int FramePacer::AfterWork(uint32_t workMilliseconds, float fpsLimit)
{
    workAverage = 0.2 * workMilliseconds + 0.8 * workAverage;
    // Truncated; NaN and limits too large for an int (a script can set any number) are handled before
    // the conversion, which would be undefined for them.
    if (!(fpsLimit >= 3))
        return 0;
    const int cap = fpsLimit > 1e6f ? 1000000 : int(fpsLimit);
    const long sleep = std::lround(1000.0 / cap - workAverage);
    return sleep > 0 ? int(sleep) : 0;
}

void FramePacer::AfterFrame(uint32_t frameMilliseconds)
{
    frameAverage = 0.05 * frameMilliseconds + 0.95 * frameAverage;
}

bool LoopIntervals::FpsPushDue(uint32_t frameStart)
{
    if (uint32_t(frameStart - lastFpsPush) <= 50)
        return false;
    lastFpsPush = frameStart;
    return true;
}

bool LoopIntervals::ClientTickDue(uint32_t frameStart)
{
    if (uint32_t(frameStart - lastClientTick) <= 1000)
        return false;
    lastClientTick = frameStart;
    return true;
}
