/*
 * Annihilates anti-matter with the first neighbour that is not on a list of exempt types. The pair
 * is replaced by a burst of very hot gamma rays in the neighbour's cell, and the scan ends there,
 * so one particle destroys at most one other in an update.
 */
#include "sim/elements/Element_AMTR.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_AMTR::Element_AMTR()
{
    Identifier = "DEFAULT_PT_AMTR";
    Name = "AMTR";
    Colour = 0x808080;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Gravity = 0.5f;
    Diffusion = 1.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Anti-Matter, destroys a majority of particles.";

    Properties = TYPE_GAS;

    GammaAbsorption = 50.0f;

    Element::Update = &Element_AMTR::Update;
    Element::Graphics = &Element_AMTR::Graphics;
}

Element MakeElement_AMTR()
{
    return Element_AMTR();
}

int Element_AMTR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    ScanNeighbours(pmap, x, y, 1, [&](int r, int rx, int ry) {
        switch (TYP(r))
        {
        // Exempt types, its own among them, are passed over and the scan moves on to the next
        // cell.
        case PT_AMTR:
        case PT_PCLN:
        case PT_CLNE:
        case PT_DMND:
        case PT_PHOT:
        case PT_BHOL:
        case PT_VOID:
        case PT_NBHL:
        case PT_PRTI:
        case PT_PRTO:
        case PT_GAMMA:
            return false;
        default:
            break;
        }
        for (int k = 0; k < 64; k++)
        {
            // The rays are created while both particles still hold their slots, so ID(r) still
            // names the neighbour when it is killed below. A creation that fails returns a
            // negative index, and the burst is just smaller by one ray.
            const int n = sim->CreatePart(-3, x + rx, y + ry, PT_GAMMA);
            if (n >= 0)
                parts[n].temp = 99999.0f;
        }
        sim->KillPart(ID(r));
        // The anti-matter is gone: its freed slot may be the next gamma ray's, so nothing more is
        // annihilated (or removed) by it in this update.
        sim->KillPart(i);
        return true;
    });
    return 0;
}

int Element_AMTR::Graphics(const GraphicsContext *, Particle *, int, int, int *, int *, int *, int *, int *, int *,
                           int *, int *, int *)
{
    return 1;
}
