/*
 * Glass that breaks on a sudden change of air pressure, not on high pressure as such. pavg holds
 * the last two readings of its air cell: Create stores the first, and each Update shifts the newer
 * one down, takes a fresh one and compares them. Melting and boiling are left to the constants in
 * the constructor.
 */
#include "sim/elements/Element_GLAS.h"
#include "sim/Simulation.h"

Element_GLAS::Element_GLAS()
{
    Identifier = "DEFAULT_PT_GLAS";
    Name = "GLAS";
    Colour = 0x404040;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 150;
    Description = "Glass. Meltable. Shatters under pressure, and refracts photons.";

    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_SPARKSETTLE;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1973.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3300.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 15.6f;
    BoilingLatentHeat = 420.0f;
    GammaAbsorption = 30.0f;
    Element::Create = &Element_GLAS::Create;
    Element::Update = &Element_GLAS::Update;
}

Element MakeElement_GLAS()
{
    return Element_GLAS();
}

void Element_GLAS::Create(Simulation *sim, int i, int x, int y, int, int)
{
    // Without this first reading, the first Update would compare the air with whatever pavg held
    // and could break new glass in still, pressurised air.
    sim->parts[i].pavg[1] = sim->pressure[y / CELL][x / CELL];
}

int Element_GLAS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    // The old reading must be moved before the new one replaces it, or the change would always be
    // 0.
    self.pavg[0] = self.pavg[1];
    self.pavg[1] = sim->pressure[y / CELL][x / CELL];
    const float change = self.pavg[1] - self.pavg[0];
    // Either direction counts, and exactly 0.25 holds. A rise from 3.0 to 3.5 in one update breaks
    // the glass; the same rise in steps of 0.125 does not.
    if (change > 0.25f || change < -0.25f)
        sim->ChangePartType(i, x, y, PT_BGLA);
    return 0;
}
