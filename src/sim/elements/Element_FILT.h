#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   ExchangesHeat (sim/SimulationHeat.cpp)
//   HeatExceptionTable::HeatExceptionTable (sim/SimulationHeat.cpp)
//   Simulation::AttemptMove (sim/SimulationMoveContact.cpp)
//   Simulation::PassThrough (sim/SimulationMoveContact.cpp)
//   Simulation::RebuildParticleMaps (sim/SimulationStep.cpp)
class Element_FILT : public Element
{
public:
    Element_FILT();

    // The wavelength set the filter stands for: its ctype when that has a band bit (bits 0-29), else five
    // adjacent bands chosen by its temperature. Never 0.
    static int Wavelengths(const Particle &filt);
    // The wavelength set that leaves the filter when `incoming` enters it, by the filter's mode (tmp).
    // Mode 9 draws three numbers from the field's generator; nothing else is changed.
    static int InteractWavelengths(Simulation *sim, const Particle &filt, int incoming);
    // The colour of a wavelength set: three overlapping twelve-band counts (red 18-29, green 9-20,
    // blue 0-11) scaled by 624 / (sum + 1); channels can exceed 255. Bits 30 and 31 do not count.
    static void WavelengthColour(int wavelengths, int &r, int &g, int &b);
    static int Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                        int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB);
    static void Create(Simulation *sim, int i, int x, int y, int type, int v);
};
