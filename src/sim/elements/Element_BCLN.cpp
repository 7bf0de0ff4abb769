/*
 * Wraps the ordinary cloner in a breaking stage. Air pressure above 4 starts a countdown in life,
 * during which the particle picks up speed from the air, and every update ends in the cloner's
 * own, so it goes on cloning while it breaks up.
 */
#include "sim/elements/Element_BCLN.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_CLNE.h"

Element_BCLN::Element_BCLN()
{
    Identifier = "DEFAULT_PT_BCLN";
    Name = "BCLN";
    Colour = 0xFFD040;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.97f;
    Loss = 0.5f;
    Hardness = 12;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Breakable Clone.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC | PROP_DRAWONCTYPE | PROP_NOCTYPEDRAW | PROP_GAMMAPASS;

    Element::Update = &Element_BCLN::Update;
}

Element MakeElement_BCLN()
{
    return Element_BCLN();
}

int Element_BCLN::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                         Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int cx = x / CELL, cy = y / CELL;
    // Only a life of 0 can start the countdown; without that test, lasting pressure would draw a
    // new life each update and it would never run out.
    if (self.life == 0 && sim->pressure[cy][cx] > 4.0f)
        self.life = sim->rng.Between(80, 119);
    if (self.life != 0)
    {
        // Broken: the particle loop counts the life down and removes it; until then it drifts with the air.
        self.vx += 0.1f * sim->velocityX[cy][cx];
        // The push adds up over the updates: an air speed of 5 adds 0.5 each time.
        self.vy += 0.1f * sim->velocityY[cy][cx];
    }
    return Element_CLNE::Update(sim, i, x, y, emptyNeighbours, otherNeighbours, parts, pmap);
}
