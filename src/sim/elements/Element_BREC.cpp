/*
 * Sets up a conducting powder that heats itself while its life is running and the air around it is
 * compressed. At extreme heat and pressure it may turn into EXOT.
 */
#include "sim/elements/Element_BREC.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_BREC::Element_BREC()
{
    Identifier = "DEFAULT_PT_BREC";
    Name = "BREL";
    Colour = 0x707060;
    MenuVisible = 1;
    MenuSection = SC_ZOZUVES;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.18f;
    Falldown = 1;
    Meltable = 2;
    Hardness = 2;
    Weight = 90;
    Temperature = 295.15f;
    HeatConduct = 211;
    Description = "Broken electronics. Formed from EMP blasts, and when constantly sparked while under pressure, turns to EXOT.";

    Properties = TYPE_PART | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    GammaAbsorption = 75.0f;

    Element::Update = &Element_BREC::Update;
}

Element MakeElement_BREC()
{
    return Element_BREC();
}

int Element_BREC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    if (self.life == 0)
        return 0;
    const float p = sim->pressure[y / CELL][x / CELL];
    // Written as a negated test so that a pressure that is not a number also stops here.
    if (!(p > 10.0f))
        return 0;
    if (self.temp > 9000.0f && p > 30.0f && sim->rng.Chance(1, 200))
    {
        // A removed particle's slot is on the free list: nothing more may be written to it.
        if (sim->ChangePartType(i, x, y, PT_EXOT))
            return 0;
        self.life = 1000;
    }
    // Adds an eighth of the pressure in kelvin per update, so 40 gives 5 K. A particle that has
    // just become EXOT is heated by this step too.
    self.temp += p * 0.125f;
    return 0;
}
