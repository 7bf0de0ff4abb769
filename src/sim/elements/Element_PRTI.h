#pragma once
#include "sim/Element.h"

class RandomGenerator;

// Named outside this file by:
//   Renderer::DrawDebugLines (rendering/RendererParticles.cpp)
//   Renderer::DrawEffects (rendering/RendererParticles.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
class Element_PRTI : public Element
{
public:
    Element_PRTI();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    // The channel of a portal at this temperature, 0..1000.
    static int Channel(float temp);
    // One frame of the four orbit points a portal draws, packed in its life and ctype (drawn afresh when
    // 0): each radius moves by `step` and its angle by `turn`; a point whose radius would leave 1..254
    // starts again at a random angle, an inward one (step below 0) at a random radius of 128..255, an
    // outward one at 0.
    static void MoveOrbits(Particle &self, RandomGenerator &rng, int step, int turn);
};
