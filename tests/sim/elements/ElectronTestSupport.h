#pragma once
// Shared by the electron tests and the tests of its looks in tests/rendering/elements/ElectronTest.cpp.
#include "sim/elements/ElementTurn.h"

// An electron at (100, 100) of a field drawn around it; returns its index.
inline int Electron(FieldArt &f, float temp = 495.15f)
{
    const int i = Created(f.Sim().CreatePart(-3, 100, 100, PT_ELEC));
    f.Sim().parts[i].temp = temp;
    return i;
}
