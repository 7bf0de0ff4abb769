/*
 * Runs a crystal through four states held in tmp: off, charging, on and discharging. life is the
 * charge and tmp2 its copy for Graphics, which brightens the particle with it. Update advances the
 * particle's own ramp and then switches resting LCRY neighbours the same way, so a change spreads
 * through a connected block.
 */
#include "sim/elements/Element_LCRY.h"
#include <algorithm>
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_LCRY::Element_LCRY()
{
    Identifier = "DEFAULT_PT_LCRY";
    Name = "LCRY";
    Colour = 0x505050;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Liquid Crystal. Changes colour when charged. (PSCN Charges, NSCN Discharges)";
    HudShowsTmp2 = true;

    HighTemperature = 1273.0f;
    HighTemperatureTransition = PT_BGLA;

    IonizationPoint = 9999.0f;

    Element::Update = &Element_LCRY::Update;
    Element::Graphics = &Element_LCRY::Graphics;
}

Element MakeElement_LCRY()
{
    return Element_LCRY();
}

int Element_LCRY::Update(Simulation *, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int state = self.tmp;
    switch (state)
    {
    case 0: // off
    case 3: // on
        break;
    case 1: // discharging
        if (self.life <= 0)
            self.tmp = 0;
        else
        {
            self.life = std::max(self.life - 2, 0);
            self.tmp2 = self.life;
        }
        break;
    // Charging takes life through 2, 4, 6, 8 and 10 in five updates, and the sixth sets tmp to 3.
    // Discharging mirrors this down to 0.
    case 2: // charging
        if (self.life > 9)
            self.tmp = 3;
        else
        {
            self.life = std::min(self.life + 2, 10);
            self.tmp2 = self.life;
        }
        break;
    default:
        self.tmp = 0;
        self.life = 0;
        return 0;
    }
    // Off and discharging crystals discharge their on neighbours; charging and on ones charge the off ones.
    const bool darkening = state == 0 || state == 1;
    // Neighbours are switched only from 3 or 0, so a ramp under way is not turned round. state was
    // read before the switch above, so a crystal that has just finished charging still acts as a
    // charging one here.
    const int from = darkening ? 3 : 0, to = darkening ? 1 : 2;
    ScanNeighbours(pmap, x, y, 1, [&](int r, int, int) {
        if (TYP(r) == PT_LCRY && parts[ID(r)].tmp == from)
            parts[ID(r)].tmp = to;
        return false;
    });
    return 0;
}

int Element_LCRY::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    const unsigned deco = cpart->dcolour;
    const int r = (deco >> 16) & 0xFF, g = (deco >> 8) & 0xFF, b = deco & 0xFF;
    bool decorated = gc->Decorations && deco && (deco >> 24);
    if (decorated && gc->NearBlackDecorationsOnly)
        decorated = deco > 0xF9FFFFFFu && r <= 5 && g <= 5 && b <= 5;
    if (decorated)
    {
        *colR = r;
        *colG = g;
        *colB = b;
        // A tmp2 of 0 shows a tenth of the decoration colour, 8 shows half and 10 or more all of
        // it. Skipping the division from 10 on also avoids a zero divisor.
        if (cpart->tmp2 <= 9)
        {
            // Wide, so that a wild tmp2 cannot overflow the divisor.
            const long long divisor = 10LL - cpart->tmp2;
            *colR = int(r / divisor);
            *colG = int(g / divisor);
            *colB = int(b / divisor);
        }
    }
    else
        *colR = *colG = *colB = 10 * std::clamp(cpart->tmp2, -10, 10) + 80;
    *pixelMode |= NO_DECO;
    return 0;
}
