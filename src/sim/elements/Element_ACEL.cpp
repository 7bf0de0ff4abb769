/*
 * Speeds up particles that touch the emitter. Each update turns the emitter's life into a factor,
 * passes it to the neighbour step and leaves a mark in tmp, which the drawing step reads to decide
 * on the glow.
 */
#include "sim/elements/Element_ACEL.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/ForceTarget.h"

Element_ACEL::Element_ACEL()
{
    Identifier = "DEFAULT_PT_ACEL";
    Name = "ACEL";
    Colour = 0x0099CC;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Accelerator, speeds up nearby elements.";

    // The qualifier picks the function pointer in the base; plain Update would name this class's
    // static method.
    Element::Update = &Element_ACEL::Update;
    Element::Graphics = &Element_ACEL::Graphics;
}

Element MakeElement_ACEL()
{
    return Element_ACEL();
}

// Life 0 means a default strength of 1.1, where the formula would give 1.0. Life 50 gives 1.5 and
// life 1000 gives 11.0, which is also the cap above it. A negative life is raised to 0 inside the
// formula and gives 1.0.
float Element_ACEL::Factor(int life)
{
    if (life == 0)
        return 1.1f;
    if (life > 1000)
        return 11.0f;
    return 1.0f + float(std::max(life, 0)) * 0.01f;
}

void Element_ACEL::ScaleNeighbours(Simulation *sim, int i, int x, int y, float factor)
{
    static constexpr int dx[] = {-1, 0, 0, 1};
    static constexpr int dy[] = {0, -1, 1, 0};
    Particle *parts = sim->parts;
    // Cleared before the loop, so a mark from the previous update cannot linger when no target is
    // found now.
    parts[i].tmp = 0;
    for (int k = 0; k < 4; k++)
    {
        Particle *p = ForceTarget(sim, x + dx[k], y + dy[k], TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY, 0);
        if (!p)
            continue;
        p->vx *= factor;
        p->vy *= factor;
        parts[i].tmp = 1;
    }
}

int Element_ACEL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    ScaleNeighbours(sim, i, x, y, Factor(parts[i].life));
    return 0;
}

// Glows in a frame in which it changed a velocity.
int Element_ACEL::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *, int *,
                           int *, int *, int *, int *, int *)
{
    if (cpart->tmp)
        *pixelMode |= PMODE_GLOW;
    return 0;
}
