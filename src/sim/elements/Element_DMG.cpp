/*
 * Explodes once on contact. Update looks for a touching particle outside a short list of ignored
 * types; finding one, it kills itself, then pushes every other particle within the blast radius
 * outward, stirs the air there and breaks what can break. Broken forms come from the element's own
 * pressure transition first, and from BrokenForm when it has none.
 */
#include "sim/elements/Element_DMG.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"
#include <cmath>

Element_DMG::Element_DMG()
{
    Identifier = "DEFAULT_PT_DMG";
    Name = "DMG";
    Colour = 0x88FF88;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Gravity = 0.1f;
    Falldown = 1;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;

    Description = "Generates damaging pressure and breaks any elements it hits.";

    Properties = TYPE_PART | PROP_SPARKSETTLE;

    Element::Update = &Element_DMG::Update;
    Element::Graphics = &Element_DMG::Graphics;
}

Element MakeElement_DMG()
{
    return Element_DMG();
}

namespace
{
// The broken form of the materials that have one and no pressure transition of their own; 0 none.
int BrokenForm(int t)
{
    switch (t)
    {
    case PT_BMTL: return PT_BRMT;
    case PT_GLAS: return PT_BGLA;
    case PT_COAL: return PT_BCOL;
    case PT_QRTZ: return PT_PQRT;
    case PT_WOOD: return PT_SAWD;
    case PT_TUNG: return PT_BRMT;
    default: return 0;
    }
}
}

int Element_DMG::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    // The ignored types only fail to set off the blast. Once it goes off, they are pushed like the
    // rest.
    const bool touched = ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        const int t = TYP(r);
        return t != PT_DMG && t != PT_EMBR && t != PT_DMND && t != PT_CLNE && t != PT_PCLN && t != PT_BCLN;
    });
    if (!touched)
        return 0;

    sim->KillPart(i);
    for (int ny = y - 25; ny <= y + 25; ny++)
        for (int nx = x - 25; nx <= x + 25; nx++)
        {
            const int dx = nx - x, dy = ny - y;
            // 676 is 26 squared, so the blast is a disc: an offset of (25, 7) gives 674 and is
            // hit, (24, 10) gives 676 and is not. The centre is left out, having no direction to
            // be pushed in.
            if ((!dx && !dy) || !Simulation::InField(nx, ny) || dx * dx + dy * dy >= 676)
                continue;
            const int r = pmap[ny][nx];
            if (!r)
                continue;
            const int n = ID(r), t = TYP(r);
            const float a = float(std::atan2(double(dy), double(dx)));
            // The push has length 7 at any distance: (7, 0) straight to the right, about 4.95 on
            // each axis along a diagonal. An air cell collects one push and 1.0 pressure for each
            // particle in it.
            const float kx = float(7.0 * std::cos(double(a)));
            const float ky = float(7.0 * std::sin(double(a)));
            parts[n].vx += kx;
            parts[n].vy += ky;
            sim->velocityX[ny / CELL][nx / CELL] += kx;
            sim->velocityY[ny / CELL][nx / CELL] += ky;
            sim->pressure[ny / CELL][nx / CELL] += 1.0f;

            // The transition is applied whatever the actual pressure, so DESL turns to fire here
            // even below its limit of 5. The range test drops values that name no element type.
            const int transition = sim->elements[t].HighPressureTransition;
            if (transition >= 0 && transition < PT_NUM)
                sim->ChangePartType(n, nx, ny, transition);
            else if (const int broken = BrokenForm(t))
            {
                sim->ChangePartType(n, nx, ny, broken);
                // TUNG and BMTL share one broken form, so ctype records that this piece came from
                // TUNG.
                if (t == PT_TUNG)
                    parts[n].ctype = PT_TUNG;
            }
        }
    return 1;
}

int Element_DMG::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                          int *, int *, int *, int *)
{
    *pixelMode |= PMODE_FLARE;
    return 1;
}
