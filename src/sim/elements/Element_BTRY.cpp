/*
 * Sets up a solid that keeps sparking the conductors around it. It holds no charge or timer: every
 * update scans two pixels out and turns each idle conductor it may feed into SPRK.
 */
#include "sim/elements/Element_BTRY.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BTRY::Element_BTRY()
{
    Identifier = "DEFAULT_PT_BTRY";
    Name = "BTRY";
    Colour = 0x858505;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Battery. Generates infinite electricity.";

    // Without PROP_CONDUCTS a battery fails the conductor test in Update, so batteries do not
    // spark one another.
    Properties = TYPE_SOLID | PROP_NEUTPASS;

    HighTemperature = 2273.0f;
    HighTemperatureTransition = PT_PLSM;

    GammaAbsorption = 75.0f;

    Element::Update = &Element_BTRY::Update;
}

Element MakeElement_BTRY()
{
    return Element_BTRY();
}

int Element_BTRY::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    ScanNeighbours(pmap, x, y, 2, [&](int r, int rx, int ry) {
        // Leaves out the four corners of the 5 by 5 square, which leaves 20 positions in reach.
        if ((rx == -2 || rx == 2) && (ry == -2 || ry == 2))
            return false;
        const int n = ID(r);
        const int rt = TYP(r);
        if (sim->TypeAtMidpoint(i, n, PT_INSL) == PT_INSL || !(sim->elements[rt].Properties & PROP_CONDUCTS))
            return false;
        // Water and the thermal and inward semiconductors take current only under their own rules.
        if (rt == PT_WATR || rt == PT_SLTW || rt == PT_NTCT || rt == PT_PTCT || rt == PT_INWR)
            return false;
        Particle &target = parts[n];
        if (target.life != 0)
            return false;
        // ctype records which conductor this was, since its type is about to be replaced by SPRK.
        target.life = 4;
        target.ctype = rt;
        sim->ChangePartType(n, x + rx, y + ry, PT_SPRK);
        return false;
    });
    return 0;
}
