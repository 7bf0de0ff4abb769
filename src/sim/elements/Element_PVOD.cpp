/*
 * Runs the power switch of PVOD, kept in life, and shows it as red. Update only hands the particle
 * to SwitchByNeighbours, which takes the element type as a parameter so that other powered devices
 * can use the same rules.
 */
#include "sim/elements/Element_PVOD.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_PVOD::Element_PVOD()
{
    Identifier = "DEFAULT_PT_PVOD";
    Name = "PVOD";
    Colour = 0x792020;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Powered VOID. When activated, destroys entering particles.";

    Element::Update = &Element_PVOD::Update;
    Element::Graphics = &Element_PVOD::Graphics;

    // Whether it swallows a particle depends on its power and filter at the move.
    Move.IntoCode = 3;
}

Element MakeElement_PVOD()
{
    return Element_PVOD();
}

void Element_PVOD::SwitchByNeighbours(Particle &self, int kind, int x, int y, const Particle *parts,
                                      int pmap[YRES][XRES])
{
    // Counting down comes before the scan, so a 9 set below lasts until the next call, and a
    // device that drops from 1 to 0 here can be switched on again in the same call.
    if (self.life > 0 && self.life != 10)
        self.life--;
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        const Particle &other = parts[ID(r)];
        if (TYP(r) == PT_SPRK)
        {
            if (other.life > 0 && other.life < 4)
            {
                if (other.ctype == PT_PSCN)
                    self.life = 10;
                else if (other.ctype == PT_NSCN)
                    self.life = 9;
            }
        }
        else if (TYP(r) == kind)
        {
            // A device at 9..1 matches neither case, so neighbours of its kind cannot relight it
            // before it reaches 0; a PSCN spark can.
            if (self.life == 10 && other.life > 0 && other.life < 10)
                self.life = 9;
            else if (self.life == 0 && other.life == 10)
                self.life = 10;
        }
        return false;
    });
}

int Element_PVOD::Update(Simulation *, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    SwitchByNeighbours(parts[i], PT_PVOD, x, y, parts, pmap);
    return 0;
}

// Life 10 adds 160 to red; the clamp also keeps an extreme life from overflowing the product.
int Element_PVOD::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *, int *,
                           int *, int *, int *, int *)
{
    *colR += 16 * std::clamp(cpart->life, -20, 10);
    return 0;
}
