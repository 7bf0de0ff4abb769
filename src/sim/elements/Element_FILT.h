#pragma once
#include "sim/Element.h"

class Element_FILT : public Element
{
public:
    Element_FILT();

    // The wavelength set that leaves the filter when `incoming` enters it, by the filter's mode (tmp).
    // Mode 9 draws three numbers from RandomSource(); nothing else is changed.
    static int InteractWavelengths(const Particle &filt, int incoming);
    static void create(Simulation *sim, int i, int x, int y, int type, int v);
};
