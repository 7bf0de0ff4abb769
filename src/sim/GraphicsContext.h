#pragma once
// What an element's graphics function reads besides its particle. Whoever draws a field (the game's
// renderer, a thumbnail renderer on a worker thread) fills one for its frame and hands it to every
// graphics function; the record borrows everything it points to from that drawer. It is the simulation
// layer's own, so element code needs nothing of the layers that draw.
class Simulation;
class RandomGenerator;

struct GraphicsContext
{
    // The field being drawn; null when a graphics function is called without one.
    const Simulation *Sim = nullptr;
    // The drawer's generator, never one of the field's: drawing must not change the field's sequence, and
    // a thumbnail is drawn on another thread. Null only where no function that draws runs.
    RandomGenerator *Rng = nullptr;
    // Whether decoration colours are shown, and whether only the near-black ones are.
    int Decorations = 1;
    bool NearBlackDecorationsOnly = false;
    // Colour ramps: PaletteEntries red, green, blue triples each.
    static constexpr int PaletteEntries = 200;
    const unsigned char *FlamePalette = nullptr;
    const unsigned char *PlasmaPalette = nullptr;
    // Per element id, the drawer's cached look of the frame: ready, pixel mode, colA, colR, colG, colB,
    // fireA, fireR, fireG, fireB.
    const int (*GraphicsCache)[10] = nullptr;
};
