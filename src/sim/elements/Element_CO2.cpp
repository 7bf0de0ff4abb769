/*
 * A gas that smothers fire and turns water into PT_CBNW. Update looks at the eight cells around it
 * and acts on each in turn, stopping as soon as the gas itself is used up. A ctype of 5 marks gas
 * that still carries water, which it gives back either into an empty cell or by becoming water
 * itself.
 */
#include "sim/elements/Element_CO2.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_CO2::Element_CO2()
{
    Identifier = "DEFAULT_PT_CO2";
    Name = "CO2";
    Colour = 0x666666;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirDrag = 0.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.1f;
    Diffusion = 1.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 88;
    Description = "Carbon Dioxide. Heavy gas, drifts downwards. Carbonates water and turns to dry ice when cold.";

    Properties = TYPE_GAS | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    // This is the well-known sublimation point of dry ice, -78.5 degrees Celsius.
    LowTemperature = 194.65f;
    LowTemperatureTransition = PT_DRIC;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    IonizationPoint = 9999.0f;
    BoilingLatentHeat = 135.0f;
    GammaAbsorption = 10.0f;
    Element::Update = &Element_CO2::Update;
}

Element MakeElement_CO2()
{
    return Element_CO2();
}

int Element_CO2::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = pmap[y + dy][x + dx];
            // The mark is cleared only after CreatePart succeeds, so a failed attempt does not
            // lose the water.
            if (!r)
            {
                // Gas from carbonated water drops its water again.
                if (self.ctype == 5 && rng.Chance(1, 2000) && sim->CreatePart(-1, x + dx, y + dy, PT_WATR) >= 0)
                    self.ctype = 0;
                continue;
            }
            const int rt = TYP(r);
            if (rt == PT_FIRE)
            {
                // The fire is removed each time but the gas only once in 30, so one particle puts
                // out about 30 fires on average.
                sim->KillPart(ID(r));
                if (rng.Chance(1, 30))
                {
                    sim->KillPart(i);
                    // The scan must end here because slot i no longer holds this gas; 1 reports
                    // that it was killed.
                    return 1;
                }
            }
            else if ((rt == PT_WATR || rt == PT_DSTW) && rng.Chance(1, 50))
            {
                sim->ChangePartType(ID(r), x + dx, y + dy, PT_CBNW);
                // Marked gas becomes water in its own slot, so it replaces the water just
                // carbonated. The return value is 0 because the slot is still in use.
                if (self.ctype == 5)
                {
                    sim->CreatePart(i, x, y, PT_WATR);
                    return 0;
                }
                sim->KillPart(i);
                return 1;
            }
        }
    return 0;
}
