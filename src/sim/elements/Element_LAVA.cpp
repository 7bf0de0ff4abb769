/*
 * Sets up molten material whose glow follows its remaining life. Create draws the starting life
 * and Graphics turns it into colour. The behaviour per update is borrowed from
 * Element_FIRE::Update, so a change there affects lava too.
 */
#include "sim/elements/Element_LAVA.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FIRE.h"

Element_LAVA::Element_LAVA()
{
    Identifier = "DEFAULT_PT_LAVA";
    Name = "LAVA";
    Colour = 0xE05010;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.3f;
    AirDrag = 0.02f;
    AirLoss = 0.95f;
    Loss = 0.8f;
    Gravity = 0.15f;
    HotAir = 0.0003f;
    Falldown = 2;
    Hardness = 2;
    PhotonReflectWavelengths = 0x3FF00000;
    Weight = 45;
    Temperature = 1795.15f;
    HeatConduct = 60;

    Description = "Molten lava. Ignites flammable materials. Generated when metals and other materials melt, solidifies when cold.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowTemperature = 99999.0f;
    LowTemperatureTransition = ST;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 50.0f;
    Element::Create = &Element_LAVA::Create;

    Element::Update = &Element_FIRE::Update;
    Element::Graphics = &Element_LAVA::Graphics;
}

Element MakeElement_LAVA()
{
    return Element_LAVA();
}

// The channels rise with life up to a cap, which red reaches at life 16, green at 112 and blue at
// 224. New lava, with a life of 240 or more, therefore starts at 255, 192, 128, loses blue first
// as life falls, and ends at 224, 80, 16 when life is 0.
int Element_LAVA::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // No lower limit: the renderer clamps what a negative life gives.
    const int life = cpart->life;
    *colR = *fireR = std::min(2 * life + 224, 255);
    *colG = *fireG = std::min(life + 80, 192);
    *colB = *fireB = std::min(life / 2 + 16, 128);
    *fireA = 40;
    *pixelMode |= FIRE_ADD | PMODE_BLUR;
    return 0;
}

void Element_LAVA::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    part.life = rng.Between(240, 359);
}
