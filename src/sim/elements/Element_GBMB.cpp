/*
 * Bomb that waits until it touches something, then drives the gravity map at its cell. Life is the
 * whole state: 0 means waiting, and contact sets it to 60, which PROP_LIFE_DEC counts down. While
 * life is 60 to 21 Update writes a pull of 20, and from 20 to 1 a push of -80.
 */
#include "sim/elements/Element_GBMB.h"
#include "sim/Simulation.h"

Element_GBMB::Element_GBMB()
{
    Identifier = "DEFAULT_PT_GBMB";
    Name = "GBMB";
    Colour = 0x1144BB;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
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

    Description = "Gravity bomb. Sticks to the first object it touches then produces a strong gravity push.";

    Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

    Element::Update = &Element_GBMB::Update;
    Element::Graphics = &Element_GBMB::Graphics;
}

Element MakeElement_GBMB()
{
    return Element_GBMB();
}

int Element_GBMB::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    if (self.life <= 0)
    {
        // Both loops test life, so the first suitable contact ends the search. The centre is
        // visited too, but holds a GBMB, which does not count as contact.
        for (int rx = -1; rx <= 1 && self.life <= 0; rx++)
            for (int ry = -1; ry <= 1 && self.life <= 0; ry++)
            {
                const int r = pmap[y + ry][x + rx];
                if (!r)
                    continue;
                const int t = TYP(r);
                if (t != PT_GBMB && t != PT_BOMB && t != PT_CLNE && t != PT_PCLN && t != PT_DMND)
                    self.life = 60;
            }
        // A bomb armed just now goes on to write its pull in the same update.
        if (self.life <= 0)
            return 0;
    }
    // A pull first, then a push stronger than the pull.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] = self.life > 20 ? 20.0f : -80.0f;
    return 0;
}

// The picture follows the same life test as Update: sparkling once armed, a flare while waiting.
int Element_GBMB::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *, int *,
                           int *, int *, int *, int *, int *)
{
    *pixelMode |= cpart->life > 0 ? PMODE_SPARK : PMODE_FLARE;
    return 0;
}
