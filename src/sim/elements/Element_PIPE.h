#pragma once
#include "sim/Element.h"

// PIPE and PPIP: a blob that bricks itself in, finds an exit, colours itself from there in a three-step
// cycle and then passes one stored particle per cell towards the exit. The stored particle lives in the
// pipe's own fields: ctype its type, temp its temperature, tmp2 its life, pavg0 its tmp and pavg1 its
// ctype (as floats).
// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   DrawsOnOneThread (rendering/RendererParticles.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   Simulation::UpdateMotion (sim/SimulationTurnMotion.cpp)
class Element_PIPE : public Element
{
public:
    Element_PIPE();
    // The update of PIPE and PPIP; always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // The look of PIPE and PPIP: the stored particle's, or the colour code when empty; never cached.
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    // The colour-code cycle 0x40000 -> 0x80000 -> 0xC0000 -> 0x40000 (only bits 0xC0000 are read).
    static int NextColourCode(int tmp);
    static int PreviousColourCode(int tmp);

    // Copies a particle into the pipe's store.
    static void StoreParticle(const Particle *part, Particle *pipe);
    // Moves a store (type in the source's tmp when typeInTmp, else its ctype) into the pipe; the source's
    // type field becomes 0.
    static void MoveStoredParticle(Particle *source, Particle *pipe, bool typeInTmp);
    // Writes the stored particle into a particle record (a live particle just made, or a portal slot) and
    // empties the source's type field. A stored type naming no enabled element is dropped: dest is left
    // alone and false is returned.
    static bool ReleaseStoredParticle(Simulation *sim, Particle *source, Particle *dest, bool typeInTmp);
    // Carries on a chain of moves begun by pipe `origin`; pipe i now holds the particle after `hops` moves.
    static void PassStoredParticle(Simulation *sim, int i, int hops, int origin);
};
