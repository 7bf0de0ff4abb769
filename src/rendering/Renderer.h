#pragma once
#include <cstdint>
#include "core/RandomGenerator.h"

class Simulation;
class Graphics;

// Draws a Simulation into a Graphics surface; owns neither.
class Renderer
{
public:
    Simulation *Sim;
    Graphics *Surface;

    // Per element id: ready, pixel mode, colA, colR, colG, colB, fireA, fireR, fireG, fireB.
    int GraphicsCache[512][10] = {};
    unsigned char FlamePalette[200 * 3] = {};
    unsigned char PlasmaPalette[200 * 3] = {};
    int Decorations = 1;
    bool NearBlackDecorationsOnly = false;

    // The picture last drawn: WINDOWW x WINDOWH pixels 0x00RRGGBB, row-major; not owned, null until set.
    uint32_t *Pixels = nullptr;

    // Element graphics functions draw their random numbers from here, never from the simulation's
    // generators: drawing must not change the field's sequence, and a thumbnail renderer runs on a worker.
    RandomGenerator rng;

    explicit Renderer(Simulation *simulation = nullptr, Graphics *surface = nullptr)
        : Sim(simulation), Surface(surface)
    {
    }
};
