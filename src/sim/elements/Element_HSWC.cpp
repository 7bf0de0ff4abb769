/*
 * Sets up a switch that passes its state from particle to particle through life: 10 is on, 0 is
 * off, and 1 to 9 is a countdown to off. A particle that is on switches on neighbours at 0 and
 * begins its own countdown when it meets one already counting.
 */
#include "sim/elements/Element_HSWC.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_HSWC::Element_HSWC()
{
    Identifier = "DEFAULT_PT_HSWC";
    Name = "HSWC";
    Colour = 0x3B0A0A;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Heat switch. Conducts heat only when activated.";

    // There is no PROP_LIFE_DEC because Update does the counting, and a life of 10 must hold.
    Properties = TYPE_SOLID | PROP_GAMMAPASS;

    Element::Update = &Element_HSWC::Update;
    Element::Graphics = &Element_HSWC::Graphics;
}

Element MakeElement_HSWC()
{
    return Element_HSWC();
}

int Element_HSWC::Update(Simulation *, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    if (self.life != 10)
    {
        if (self.life > 0)
            self.life--;
        return 0;
    }
    ScanNeighbours(pmap, x, y, 2, [&](int r, int rx, int ry) {
        Particle &other = parts[ID(r)];
        if (TYP(r) == PT_HSWC)
        {
            // The countdown spreads this way through a connected switch. Neighbours at 0 are not
            // counted as switching off; they are turned on instead.
            if (other.life > 0 && other.life < 10)
                self.life = 9;
            else if (other.life == 0)
                other.life = 10;
        }
        else if (TYP(r) == PT_FILT && rx >= -1 && rx <= 1 && ry >= -1 && ry <= 1 && self.tmp == 1)
        {
            // A temperature sensor writes 0x10000000 plus a temperature into the filter.
            const unsigned t = unsigned(other.ctype) - 0x10000000u;
            // Unsigned subtraction wraps values below the base to huge ones, so one comparison
            // checks both ends. 0x10000000 + 300 sets 300 K.
            if (t <= 99999u)
                self.temp = float(t);
        }
        return false;
    });
    return 0;
}

int Element_HSWC::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *, int *,
                           int *, int *, int *, int *)
{
    // Any life below -20 already takes red to 0 once the renderer clamps it.
    *colR += 19 * std::clamp(cpart->life, -20, 10);
    return 0;
}
