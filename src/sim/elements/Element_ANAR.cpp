/*
 * Sets up a powder that rises, and lets it catch cold fire. Each update looks at the adjacent
 * cells for PT_CFLM; when it catches, the particle becomes PT_CFLM itself, both particles drop to
 * temperature 0 and the local air pressure falls.
 */
#include "sim/elements/Element_ANAR.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_ANAR::Element_ANAR()
{
    Identifier = "DEFAULT_PT_ANAR";
    Name = "ANAR";
    Colour = 0xFFFFEE;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    // Advection, drag and gravity are all negative, so it moves against the air flow and against
    // gravity.
    Advection = -0.7f;
    AirDrag = -0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Collision = 0.1f;
    Gravity = -0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 30;
    Weight = 85;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Anti-air. Very light dust, which behaves opposite gravity.";

    Properties = TYPE_PART;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = &Element_ANAR::Update;

    // The white holes swallow it as the black holes swallow the rest.
    Move.Overrides = {{PT_WHOL, 1}, {PT_NWHL, 1}};
}

Element MakeElement_ANAR()
{
    return Element_ANAR();
}

int Element_ANAR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Every cold flame that catches it pulls the air in again.
    const bool gone = ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        if (TYP(r) != PT_CFLM || !rng.Chance(1, 4))
            return false;
        // A true result means that the change removed the particle, so the scan stops before its
        // fields are written and Update returns 1.
        if (sim->ChangePartType(i, x, y, PT_CFLM))
            return true;
        self.life = rng.Between(50, 199);
        self.temp = 0.0f;
        parts[ID(r)].temp = 0.0f;
        sim->pressure[y / CELL][x / CELL] -= 0.5f;
        // The scan goes on after the change: a second flame that passes the roll draws a new life
        // and takes another 0.5 off the pressure, 1.0 in all.
        return false;
    });
    return gone ? 1 : 0;
}
