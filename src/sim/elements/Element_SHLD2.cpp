/*
 * Runs the second shield level, using the rising and growing steps of Element_SHLD1. With life 0
 * it answers sparks; with life above 0 it fills the empty pixels around it. A level 4 neighbour
 * can pull it up at any life. Each return inside the loop follows a failed LevelUp, when the
 * particle no longer exists.
 */
#include "sim/elements/Element_SHLD2.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_SHLD1.h"

Element_SHLD2::Element_SHLD2()
{
    Identifier = "DEFAULT_PT_SHLD2";
    Name = "SHD2";
    Colour = 0x777777;
    // Levels 2 to 4 are only grown from SHLD: they sit in a section the menu never shows.
    MenuVisible = 0;
    MenuSection = SC_CRACKER2;
    Enabled = 1;

    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Shield lvl 2.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    HighPressure = 15.0f;
    HighPressureTransition = PT_NONE;

    GammaAbsorption = 50.0f;

    Element::Update = &Element_SHLD2::Update;
}

Element MakeElement_SHLD2()
{
    return Element_SHLD2();
}

int Element_SHLD2::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = pmap[y + dy][x + dx];
            if (!r)
            {
                // Freshly risen (life above 0), the shield thickens into every empty neighbour.
                if (self.life > 0)
                    sim->CreatePart(-1, x + dx, y + dy, PT_SHLD1);
            }
            else if (TYP(r) == PT_SPRK && self.life == 0)
            {
                // After a rise here life is 7 at once, so empty neighbours later in this loop are
                // filled and further sparks ignored.
                if (sim->rng.Chance(1, 8) && !Element_SHLD1::LevelUp(sim, i, x, y, PT_SHLD3))
                    return 0;
                // Runs whether or not the shield rose; the new shields start with life 7 and so
                // wait before reacting.
                Element_SHLD1::GrowAroundSpark(sim, x + dx, y + dy, true);
            }
            else if (TYP(r) == PT_SHLD4 && sim->rng.Chance(2, 5) &&
                     !Element_SHLD1::LevelUp(sim, i, x, y, PT_SHLD3))
                return 0;
        }
    return 0;
}
