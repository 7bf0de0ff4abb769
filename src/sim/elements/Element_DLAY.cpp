#include "sim/elements/Element_DLAY.h"
#include <climits>
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_DLAY::Element_DLAY()
{
    Identifier = "DEFAULT_PT_DLAY";
    Name = "DLAY";
    Colour = 0x753590;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 277.15f;
    HeatConduct = 0;
    Description = "Conducts with temperature-dependent delay. (use HEAT/COOL).";

    Element::Update = &Element_DLAY::Update;
    Element::Graphics = &Element_DLAY::Graphics;
}

Element MakeElement_DLAY()
{
    return Element_DLAY();
}

namespace
{
constexpr float MinimumTemp = 274.15f;

// v truncated toward zero, saturating at the ends of the int range: a script can set any temperature
// or count, and an out-of-range conversion is undefined.
int Saturate(double v)
{
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

int Plus(int life, int d)
{
    return Saturate(double(life) + double(d));
}
} // namespace

int Element_DLAY::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // A negative count (only a save or a script makes one) means an idle line.
    if (self.life < 0)
        self.life = 0;
    const int entryLife = self.life;
    if (self.life > 0)
        self.life--;
    // Also catches a NaN temperature, which would otherwise become the delay.
    if (!(self.temp > MinimumTemp))
        self.temp = MinimumTemp;

    ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        const int j = ID(r);
        if (sim->TypeAtMidpoint(i, j, PT_INSL) == PT_INSL)
            return false;
        Particle &other = parts[j];
        switch (TYP(r))
        {
        case PT_SPRK:
            if (self.life == 0 && other.life > 0 && other.life < 4 && other.ctype == PT_PSCN)
                self.life = Saturate(double(self.temp) - 272.65);
            break;
        case PT_DLAY:
            // A neighbour updated later this frame will count down once more before the frame ends.
            if (self.life != 0 && other.life <= 0)
                other.life = Plus(self.life, j > i ? 1 : 0);
            else if (self.life == 0 && other.life > 0)
                self.life = Plus(other.life, j > i ? -1 : 0);
            break;
        case PT_NSCN:
            if (entryLife == 1)
                sim->CreatePart(-1, x + dx, y + dy, PT_SPRK, -1);
            break;
        default:
            break;
        }
        return false;
    });
    return 0;
}

int Element_DLAY::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // The share of the delay still to run. At 273.15 K or below (an EMP has just scrambled the line, or
    // a tool cooled it) there is no delay to share: the line is drawn plain until its update restores it.
    const double setting = double(cpart->temp) - 273.15;
    if (!(setting > 0.0))
        return 0;
    // Beyond +-1000 the renderer's limiting to 0..255 gives the same pixel; keeps the conversion defined.
    double share = double(cpart->life) / setting * 100.0;
    if (share > 1000.0)
        share = 1000.0;
    else if (share < -1000.0)
        share = -1000.0;
    const int s = int(share);
    *colR += s;
    *colG += s;
    *colB += s;
    return 0;
}
