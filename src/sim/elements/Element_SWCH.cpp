/*
 * Runs a switch as a countdown in life: 0 is off, 10 is on, 9 down to 1 is switching off and 14
 * down to 11 is switching on. Update counts, takes over a change from neighbouring switches, turns
 * into a spark when fully on, and last lets crossing rays toggle the state. Graphics shows the
 * switch lit from 10 upwards.
 */
#include "sim/elements/Element_SWCH.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_SWCH::Element_SWCH()
{
    Identifier = "DEFAULT_PT_SWCH";
    Name = "SWCH";
    Colour = 0x103B11;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Only conducts when switched on. (PSCN switches on, NSCN switches off)";

    Element::Update = &Element_SWCH::Update;
    Element::Graphics = &Element_SWCH::Graphics;
}

Element MakeElement_SWCH()
{
    return Element_SWCH();
}

bool Element_SWCH::IsActiveBray(const Particle *parts, const int pmap[YRES][XRES], int x, int y)
{
    const int r = pmap[y][x];
    return TYP(r) == PT_BRAY && parts[ID(r)].tmp == 2;
}

int Element_SWCH::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // The count rests at 10: 14 runs down to 10 and stays on, while 9 runs down to 0 and stays
    // off.
    if (self.life > 0 && self.life != 10)
        self.life--;
    const bool ended = ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        if (sim->TypeAtMidpoint(i, ID(r), PT_INSL) == PT_INSL)
            return false;
        const Particle &other = parts[ID(r)];
        if (TYP(r) == PT_SWCH)
        {
            // The on state is copied only at exactly 0, so a switch still counting down is not
            // turned back on by its neighbours.
            if (self.life >= 10 && other.life > 0 && other.life < 10)
                self.life = 9;
            else if (self.life == 0 && other.life > 9)
                self.life = other.life;
        }
        else if (TYP(r) == PT_SPRK && self.life == 10 && other.life > 0 && other.ctype != PT_PSCN &&
                 other.ctype != PT_NSCN)
        {
            if (sim->ChangePartType(i, x, y, PT_SPRK))
                return true;
            self.ctype = PT_SWCH;
            self.life = 4;
        }
        return false;
    });
    if (ended)
        return 0;
    // Two active rays crossing on the switch toggle it.
    if (!pmap[y - 1][x - 1] && !pmap[y - 1][x + 1] &&
        (IsActiveBray(parts, pmap, x, y - 1) || IsActiveBray(parts, pmap, x, y + 1)) &&
        (IsActiveBray(parts, pmap, x + 1, y) || IsActiveBray(parts, pmap, x - 1, y)))
    {
        // With no other influence, rays that stay flip it every fourth turn: 9 counts 8, 7, 6,
        // then 5 becomes 14, which counts down to 10 and becomes 9 again.
        if (self.life == 10)
            self.life = 9;
        else if (self.life <= 5)
            self.life = 14;
    }
    return 0;
}

int Element_SWCH::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    if (cpart->life > 9)
    {
        *colR = 17;
        *colG = 217;
        *colB = 24;
        *pixelMode |= PMODE_GLOW;
    }
    return 0;
}
