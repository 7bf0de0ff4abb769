#pragma once
#include "core/Numeric.h"

// Field geometry and limits shared by the simulation and everything that reads it.
constexpr int XRES = 612;
constexpr int YRES = 384;
constexpr int CELL = 4;
constexpr int CELL_COLUMNS = XRES / CELL; // 153
constexpr int CELL_ROWS = YRES / CELL;    // 96
constexpr int XCELLS = CELL_COLUMNS;
constexpr int YCELLS = CELL_ROWS;
constexpr int NCELL = CELL_COLUMNS * CELL_ROWS;
constexpr int MAX_PARTICLES = XRES * YRES; // 235,008
constexpr int PMAPBITS = 9;
constexpr int PMAPMASK = (1 << PMAPBITS) - 1;
constexpr float MIN_TEMP = 0.0f;
constexpr float MAX_TEMP = 99999.0f;
// Pressure and air velocity stay within these.
constexpr float MIN_PRESSURE = -256.0f;
constexpr float MAX_PRESSURE = 256.0f;

// Window: the field plus the tool bars.
constexpr int WINDOWW = 629;
constexpr int WINDOWH = 424;

constexpr int ID(int pmapValue) { return pmapValue >> PMAPBITS; }
constexpr int TYP(int pmapValue) { return pmapValue & PMAPMASK; }
constexpr int PMAP(int index, int type) { return (index << PMAPBITS) | type; }

// A temperature or an air value within its limits. A value that is no number never passes: like
// ClampFloat, it gives the upper limit.
inline float ClampTemp(float v)
{
    return ClampFloat(v, MIN_TEMP, MAX_TEMP);
}
inline float ClampAir(float v)
{
    return ClampFloat(v, MIN_PRESSURE, MAX_PRESSURE);
}
