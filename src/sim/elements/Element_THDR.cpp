/*
 * Discharges lightning into what it touches and is used up by it. Update scans two pixels around:
 * idle conductors become sparks, other materials outside a short list of exceptions raise the air
 * pressure, and contact normally marks the bolt for removal. With legacy heat, a pressure contact
 * may turn it into fire instead.
 */
#include "sim/elements/Element_THDR.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_THDR::Element_THDR()
{
    Identifier = "DEFAULT_PT_THDR";
    Name = "THDR";
    Colour = 0xFFFFA0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Loss = 0.3f;
    Collision = -0.99f;
    Gravity = 0.6f;
    Diffusion = 0.62f;
    Hardness = 0;
    Weight = 1;
    Temperature = 9273.15f;
    HeatConduct = 1;

    Description = "Lightning! Very hot, inflicts damage upon most materials, and transfers current to metals.";

    Properties = TYPE_PART;
    Element::Update = &Element_THDR::Update;
    Element::Graphics = &Element_THDR::Graphics;

    // Lightning runs through lightning.
    Move.Overrides = {{PT_THDR, 2}};
}

Element MakeElement_THDR()
{
    return Element_THDR();
}

int Element_THDR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    bool kill = false;
    ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        const int n = ID(r), t = TYP(r);
        Particle &other = parts[n];
        if ((sim->elements[t].Properties & PROP_CONDUCTS) && other.life == 0 && t != PT_WATR && t != PT_SLTW &&
            other.ctype != PT_SPRK)
        {
            // The old type goes into ctype before the change, so the spark still knows which
            // conductor it runs on.
            other.ctype = t;
            sim->ChangePartType(n, x + dx, y + dy, PT_SPRK);
            other.life = 4;
            kill = true;
        }
        else if (t != PT_THDR && t != PT_FIRE && t != PT_CLNE && t != PT_SPRK && t != PT_DMND)
        {
            // Each such neighbour adds 100 to the air cell of the bolt itself, so three of them
            // add 300 in one turn.
            sim->pressure[y / CELL][x / CELL] += 100.0f;
            if (sim->legacyHeat && sim->rng.Chance(1, 200))
            {
                parts[i].life = sim->rng.Between(120, 169);
                sim->ChangePartType(i, x, y, PT_FIRE);
            }
            else
                kill = true;
        }
        return false;
    });
    // Removal waits until the scan is over, so one bolt can spark several conductors; 1 reports
    // that the particle is gone.
    if (kill)
    {
        sim->KillPart(i);
        return 1;
    }
    return 0;
}

int Element_THDR::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 160;
    *fireR = 144;
    *fireG = 192;
    *fireB = 255;
    *pixelMode |= FIRE_ADD;
    return 1;
}
