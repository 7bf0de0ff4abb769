#pragma once
// Shared by the tests of fuels, flames, fireworks and explosives: the air pressure of a pixel's cell. Their
// looks are drawn by tests/rendering/elements/FuelTestGraphics.h.
#include "sim/elements/ElectricityTestSupport.h"

inline void SetPressure(FieldArt &field, int x, int y, float p)
{
    field.Sim().pressure[y / CELL][x / CELL] = p;
}
