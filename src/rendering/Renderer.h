#pragma once
#include <cstdint>

class Simulation;

// Draws a Simulation. Element graphics functions reach the simulation being drawn through `sim`.
class Renderer
{
public:
    Simulation *sim;
    // The picture last drawn: WINDOWW x WINDOWH pixels 0xAARRGGBB, row-major; not owned, null until set.
    uint32_t *Pixels = nullptr;

    explicit Renderer(Simulation *simulation = nullptr) : sim(simulation) {}
};
