#pragma once
#include "sim/Element.h"

// Named outside this file by:
//   ConvertLegacyParticle (save/GameSaveLegacy.cpp)
//   Tables (save/GameSaveLegacy.cpp)
//   IsCloner (sim/SimulationMoveContact.cpp)
class Element_CLNE : public Element
{
public:
    Element_CLNE();
    static int Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                      int pmap[YRES][XRES]);

    // The workings the four clones share.
    // Whether the ctype names an element that can be created (1..511 and enabled).
    static bool ClonesElement(const Simulation *sim, int ctype);
    // Whether the clone knows what to make: an element, and for LIFE a rule index 0..23 in tmp.
    static bool IsSet(const Simulation *sim, const Particle &clone);
    // Takes the element of what touches the clone (3 x 3, centre included, photons first, the last match
    // winning). The powered clones also pass over the particles that switch them.
    static void Learn(Simulation *sim, Particle &clone, int x, int y, bool powered);
    // One particle of the clone's element on a random pixel of the 3 x 3 square (LIGH only now and then).
    static void CloneOne(Simulation *sim, const Particle &clone, int x, int y);
};
