/*
 * A ceramic solid that withstands great heat but breaks into clay dust under strong suction.
 * Create stores a random shade in tmp2, which nothing else here changes, so each particle keeps
 * its tone and a wall looks grainy. Graphics turns that shade into a brightness shift, and Update
 * checks only the pressure.
 */
#include "sim/elements/Element_CRMC.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_CRMC::Element_CRMC()
{
    Identifier = "DEFAULT_PT_CRMC";
    Name = "CRMC";
    Colour = 0xd6d1d4;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.0f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 5;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 35;
    Description = "Ceramic. Gets stronger under pressure.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 2887.15f;
    HighTemperatureTransition = ST;

    BoilingPoint = 5000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 40.0f;
    Element::Create = &Element_CRMC::Create;
    Element::Update = &Element_CRMC::Update;
    Element::Graphics = &Element_CRMC::Graphics;
}

Element MakeElement_CRMC()
{
    return Element_CRMC();
}

void Element_CRMC::Create(Simulation *sim, int i, int, int, int, int)
{
    sim->parts[i].tmp2 = sim->rng.Between(0, 4);
}

int Element_CRMC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *, int[YRES][XRES])
{
    // Pressure is held once for each block of CELL x CELL pixels, so all ceramic in a block sees
    // the same value. Exactly -30 still holds. The dust takes over slot i, so the particle is
    // replaced and not removed.
    if (sim->pressure[y / CELL][x / CELL] < -30.0f)
        sim->CreatePart(i, x, y, PT_CLST);
    return 0;
}

int Element_CRMC::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // Shades 0..4 from darker to lighter; any other value (a save's or a script's) is left unshaded.
    const int shade = cpart->tmp2;
    if (shade < 0 || shade > 4)
        return 0;
    // Shade 0 gives -16, 2 gives 0 and 4 gives 16. The brightest base channel is 214, so it
    // reaches 230 at most and stays within 255.
    const int offset = shade * 8 - 16;
    *colR += offset;
    *colG += offset;
    *colB += offset;
    return 0;
}
