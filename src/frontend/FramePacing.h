#pragma once
// The main loop's arithmetic, apart from SDL so that it can be driven with a clock of a test's own:
// the smoothed work and frame times of one loop, the sleep that holds the frame cap, and the two
// intervals (the measured rate's push to the engine, the online client's tick). Times are unsigned
// 32-bit milliseconds; differences wrap as the clock does.
#include <cstdint>

// One per call of the main loop: a nested loop starts from zero.
class FramePacer
{
public:
    // Takes the time the frame's work took and returns the milliseconds to sleep (0: none). Only a cap
    // (the limit truncated) above 2 sleeps: 1000 / cap less the work average, rounded to the nearest.
    int AfterWork(uint32_t workMilliseconds, float fpsLimit);
    // Takes the time the whole frame took, sleep included.
    void AfterFrame(uint32_t frameMilliseconds);
    // The rate the frame average gives.
    float MeasuredFps() const { return float(1000.0 / frameAverage); }
    double WorkAverage() const { return workAverage; }
    double FrameAverage() const { return frameAverage; }

private:
    double workAverage = 0;
    double frameAverage = 0;
};

// Shared by every main loop of the process.
struct LoopIntervals
{
    uint32_t lastFpsPush = 0;
    uint32_t lastClientTick = 0;

    // True (and the frame start recorded) when more than 50 ms passed since the last push.
    bool FpsPushDue(uint32_t frameStart);
    // True (and recorded) when more than 1000 ms passed since the last tick.
    bool ClientTickDue(uint32_t frameStart);
};
