#pragma once
// Shared by the proton tests and the tests of its looks in tests/rendering/elements/ProtonTest.cpp.
#include "sim/elements/ElementTurn.h"

inline int Proton(FieldArt &f, int x, int y, float temp = 295.15f)
{
    const int i = Created(f.Sim().CreatePart(-3, x, y, PT_PROT));
    f.Sim().parts[i].temp = temp;
    return i;
}
