#pragma once
#include "sim/Element.h"

// PUMP: a powered pump (life 10 on, 9..1 switching off, 0 off) that, while on, drives the pressure of
// the air around it towards its temperature (tmp 1: copies pressure values from the FILT around it).
// GPMP shares its power rules.
// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   GameSave::ReadLegacyFormat (save/GameSaveLegacy.cpp)
//   Tool_Cool::Apply (sim/tools/Tool_Cool.cpp)
//   Tool_Heat::Apply (sim/tools/Tool_Heat.cpp)
class Element_PUMP : public Element
{
public:
    Element_PUMP();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Bluer the more it is on; never cached.
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);

    // The start of a pump's turn: false (after counting a switching-off life down) unless it is on; when
    // on, its temperature is brought into the pump's range of 17.15 .. 529.15 K.
    static bool RunsThisFrame(Particle &self);
    // The end of a pump's turn: every pump of the same type within two pixels that is switching off
    // switches this one off too, and this one switches on every one that is off.
    static void SpreadPower(Particle *parts, int pmap[YRES][XRES], int x, int y, Particle &self);
    // min(life, 10), what both pumps brighten by (19 per unit).
    static int Power(const Particle &part);
};
