/*
 * Sets up a falling explosive that goes off on contact. Update first looks for a neighbour that
 * counts as a trigger, then clears a disc around itself and fills it with short-lived embers,
 * throws longer-lived ones out from a slightly larger disc, and removes the bomb last. The
 * particle map is read throughout, so the order of these steps matters.
 */
#include "sim/elements/Element_BOMB.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_BOMB::Element_BOMB()
{
    Identifier = "DEFAULT_PT_BOMB";
    Name = "BOMB";
    Colour = 0xFFF288;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 1;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;

    Description = "Bomb. Explodes and destroys all surrounding particles when it touches something.";

    Properties = TYPE_PART | PROP_SPARKSETTLE;

    Element::Update = &Element_BOMB::Update;
    Element::Graphics = &Element_BOMB::Graphics;
}

Element MakeElement_BOMB()
{
    return Element_BOMB();
}

namespace
{
// What the blast spares, and what a bomb brushing against it does not go off for.
bool Unbreakable(int t)
{
    return t == PT_DMND || t == PT_CLNE || t == PT_BCLN || t == PT_PCLN || t == PT_VIBR;
}

int CreateEmber(Simulation *sim, int x, int y)
{
    return sim->CreatePart(-3, x, y, PT_EMBR);
}
}

int Element_BOMB::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    // Other bombs and embers do not count as contact, so bombs can lie in a heap and a neighbour's
    // blast embers do not set them off by touch.
    const bool touched = ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        const int t = TYP(r);
        return t != PT_BOMB && t != PT_EMBR && !Unbreakable(t);
    });
    if (!touched)
        return 0;

    // Takes the bomb off the map so that the loop below does not kill its own slot at the centre;
    // that slot is released once, at the end.
    pmap[y][x] = 0;
    for (int ny = y - 8; ny <= y + 8; ny++)
        for (int nx = x - 8; nx <= x + 8; nx++)
        {
            const int dx = nx - x, dy = ny - y;
            // Keeps a disc of radius 8: offset (6, 5) gives 61 and is in, (6, 6) gives 72 and is
            // out.
            if (dx * dx + dy * dy > 64 || ny < 0 || ny >= YRES || nx < 1 || nx >= XRES)
                continue;
            const int r = pmap[ny][nx];
            // A spared pixel gets neither pressure nor an ember.
            if (Unbreakable(TYP(r)))
                continue;
            if (r)
                sim->KillPart(ID(r));
            // Added once for each pixel, so a cell with ten pixels cleared gains 1.0 in all.
            sim->pressure[ny / CELL][nx / CELL] += 0.1f;
            const int e = CreateEmber(sim, nx, ny);
            if (e >= 0)
            {
                parts[e].tmp = 2;
                parts[e].life = 2;
                parts[e].temp = MAX_TEMP;
            }
        }

    RandomGenerator &rng = sim->rng;
    for (int ny = y - 9; ny <= y + 9; ny++)
        for (int nx = x - 9; nx <= x + 9; nx++)
        {
            const int dx = nx - x, dy = ny - y;
            // This disc has radius 9, and pixels the map shows as occupied are passed over.
            if (dx * dx + dy * dy > 81 || !Simulation::InField(nx, ny) || pmap[ny][nx])
                continue;
            const int e = CreateEmber(sim, nx, ny);
            if (e >= 0)
            {
                parts[e].tmp = 0;
                parts[e].life = 50;
                parts[e].temp = MAX_TEMP;
                parts[e].vx = float(rng.Between(-20, 20));
                parts[e].vy = float(rng.Between(-20, 20));
            }
        }

    sim->KillPart(i);
    return 1;
}

int Element_BOMB::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *, int *, int *, int *)
{
    *pixelMode |= PMODE_FLARE;
    return 1;
}
