#pragma once
#include "sim/Element.h"

// LDTC: the linear detector. For every sparkable neighbour it looks along the line leading away from that
// neighbour and sparks it when the line holds its ctype element; for every FILT neighbour it copies the
// wavelengths found on the opposite line into that filter and the filters behind it. tmp: line length (0
// to the field's edge); life: pixels skipped first; tmp2: option bits (see the Option constants).
class Element_LDTC : public Element
{
public:
    static constexpr int InvertMatch = 1, PositionMapOnly = 2, NoFilters = 4, PassNonMatching = 8;

    Element_LDTC();
    // Always 0.
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);
    // Whether the particle of a position-map entry may be sparked by a detector: a resting conductor other
    // than the waters and the semiconductors that pass sparks only by their own rules.
    static bool IsSparkable(const Simulation *sim, int entry);
    // The elements whose wavelengths the detector copies into a filter: PHOT, FILT and BRAY.
    static bool IsPhotonType(int type);
};
