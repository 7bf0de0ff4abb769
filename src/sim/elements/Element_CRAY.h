#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   GameView::SampleText (game/view/GameViewDraw.cpp)
//   Simulation::CreateSpark (sim/Simulation.cpp)
//   Simulation::DrawOntoOccupant (sim/Simulation.cpp)
//   Simulation::LoadFromSave (sim/SimulationSave.cpp)
class Element_CRAY : public Element
{
public:
    Element_CRAY();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // The colour of a wavelength set as an opaque decoration colour (0xFFRRGGBB), each channel at most 255.
    static unsigned WavelengthToColour(int wavelengths);

private:
    static void Beam(Simulation *sim, int i, int x, int y, int rx, int ry, int sparkCtype);
    static void Learn(Simulation *sim, int i, int x, int y);
};
