/*
 * Sets up a radioactive liquid that freezes into PT_ISZS below 160 and can turn into a photon.
 * Update hands over to Decay, which needs two successful rolls and keeps no state between updates.
 */
#include "sim/elements/Element_ISOZ.h"
#include <cmath>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_ISOZ::Element_ISOZ()
{
    Identifier = "DEFAULT_PT_ISOZ";
    Name = "ISOZ";
    Colour = 0xAA30D0;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 2;
    Hardness = 0;
    Weight = 24;
    Temperature = 293.15f;
    HeatConduct = 29;

    Description = "Isotope-Z. Radioactive liquid, decays into photons when touching PHOT or under negative pressure.";

    Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_GAMMAPASS;

    LowTemperature = 160.0f;
    LowTemperatureTransition = PT_ISZS;

    Element::Update = &Element_ISOZ::Update;
}

Element MakeElement_ISOZ()
{
    return Element_ISOZ();
}

int Element_ISOZ::Decay(Simulation *sim, int i, int x, int y)
{
    RandomGenerator &rng = sim->rng;
    if (!rng.Chance(1, 200))
        return 0;
    // Only negative pressure: a negative count is refused without a draw.
    const int n = TruncateToInt(-4.0f * sim->pressure[y / CELL][x / CELL]);
    // A pressure of -10 gives n = 40, so with the first roll the chance is 1 in 5000 per update.
    // Weaker than -0.25, n truncates to 0.
    if (!rng.Chance(n, 1000))
        return 0;
    sim->CreatePart(i, x, y, PT_PHOT);
    // Speed runs from about 1.0 to 2.8 in a random whole-degree direction, written after
    // CreatePart so that it replaces any velocity set there.
    const float s = float(rng.Between(128, 355)) * 0.007874016f;
    const float a = float(rng.Between(0, 359)) * 0.01745328f;
    Particle &p = sim->parts[i];
    p.vx = std::cos(a) * s;
    p.vy = std::sin(a) * s;
    return 0;
}

int Element_ISOZ::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    return Decay(sim, i, x, y);
}
