#pragma once
// Shared by the exotic matter tests and the tests of its looks in tests/rendering/elements/ExoticTest.cpp.
#include "sim/elements/ElementTurn.h"

// The particle of the glyph alone at (100, 100); returns its index.
inline int Exotic(FieldArt &f, const Glyph &g)
{
    return f.Draw(100, 100, {"X"}, {{'X', g}});
}
