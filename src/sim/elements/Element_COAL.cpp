/*
 * A solid that burns slowly, crumbles under pressure and keeps a visible trace of past heat.
 * Create fills life, which serves as fuel, and tmp, which serves as a countdown to crumbling.
 * Update runs both down and records the hottest temperature in tmp2, from which Graphics works out
 * the grey before adding a glow for the present temperature.
 */
#include "sim/elements/Element_COAL.h"
#include <algorithm>
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_COAL::Element_COAL()
{
    Identifier = "DEFAULT_PT_COAL";
    Name = "COAL";
    Colour = 0x222222;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 20;
    PhotonReflectWavelengths = 0x000000;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 200;

    Description = "Coal, Burns very slowly. Gets red when hot.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    BoilingPoint = 4600.0f;
    BoilingTransition = PT_LAVA;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 30.0f;
    Element::Create = &Element_COAL::Create;
    Element::Update = &Element_COAL::Update;
    Element::Graphics = &Element_COAL::Graphics;
}

Element MakeElement_COAL()
{
    return Element_COAL();
}

void Element_COAL::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 110;
    part.tmp = 50;
}

int Element_COAL::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Spent coal turns to fire in its own slot, and the return keeps the steps below from acting
    // on that fire.
    if (self.life <= 0)
    {
        sim->CreatePart(i, x, y, PT_FIRE);
        return 1;
    }
    // Life starts at 110 and nothing here lowers it from there, so the coal burns only once other
    // code has brought it below 100. From 99 it lasts 99 turns above 723.15, and cooling pauses
    // it.
    if (self.life < 100 && self.temp > 723.15f)
    {
        self.life--;
        const int dy = rng.Between(-1, 1);
        const int dx = rng.Between(-1, 1);
        sim->CreatePart(-1, x + dx, y + dy, PT_FIRE);
    }
    if (self.type == PT_COAL)
    {
        const float p = sim->pressure[y / CELL][x / CELL];
        // One moment above 4.3 drops tmp from 50 to 39. It then falls by one each turn even if the
        // pressure goes away, reaches 0 after 39 turns and breaks the coal on the next. A tmp of
        // exactly 40 matches no branch and stays put.
        if (p > 4.3f && self.tmp > 40)
            self.tmp = 39;
        else if (self.tmp >= 1 && self.tmp <= 39)
            self.tmp--;
        else if (self.tmp <= 0)
        {
            sim->CreatePart(i, x, y, PT_BCOL);
            return 1;
        }
    }
    // The hottest temperature seen, in whole kelvin; a NaN or a temperature beyond the int range is no record.
    if (self.temp > float(self.tmp2) && self.temp < 2147483520.0f)
        self.tmp2 = int(self.temp);
    return 0;
}

int Element_COAL::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // A grey that brightens with the hottest temperature reached, never darker than the coal itself.
    const float lift = (float(cpart->tmp2) - 295.15f) * 0.33333334f + float(*colR);
    // With a base red of 34, a tmp2 of 595 gives about 99.9 + 34, so 133. The cap of 170 is
    // reached near 703.
    int q = lift >= 170.0f ? 170 : int(lift);
    // Green still holds the base colour here, so it serves as the lower bound when tmp2 is small
    // or zero.
    q = std::max(q, *colG);
    *colR = *colG = *colB = q;
    const float temp = cpart->temp;
    if (temp > 395.15f)
    {
        // The glow is added to the grey and the sum truncated: a negative glow darkens by a whole step.
        double glowR = 214.93618424443196, glowG = 18.26864416365668, glowB = -22.157744159334268;
        // The curves run over f from 0 to about 200. The fixed values above are the same curves at
        // f = 200, so the glow does not jump when the temperature passes 595.15.
        if (temp <= 595.15f)
        {
            const int f = int(temp - 395.15f);
            glowR = 226.0 * std::sin(0.006283 * double(f));
            glowG = 34.0 * std::sin(0.02858765 * double(f) + 3.14);
            glowB = 64.0 * std::sin(0.01394826 * double(f) + 3.14);
        }
        *colR = int(double(*colR) + glowR);
        *colG = int(double(*colG) + glowG);
        *colB = int(double(*colB) + glowB);
    }
    return 0;
}
