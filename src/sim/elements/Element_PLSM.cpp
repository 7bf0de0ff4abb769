/*
 * Defines a hot, short-lived gas that shares its behaviour with fire. Create gives each particle a
 * random life, the FIRE update runs it, and Graphics passes the plasma palette to the drawing
 * routine of FIRE.
 */
#include "sim/elements/Element_PLSM.h"
#include <algorithm>
#include "core/RandomGenerator.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FIRE.h"

Element_PLSM::Element_PLSM()
{
    Identifier = "DEFAULT_PT_PLSM";
    Name = "PLSM";
    Colour = 0xBB99FF;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 0.9f;
    AirDrag = 0.04f;
    AirLoss = 0.97f;
    Loss = 0.2f;
    Diffusion = 0.6f;
    HotAir = 0.001f;
    Hardness = 0;
    Weight = 1;
    Temperature = 10273.15f;
    HeatConduct = 5;

    Description = "Plasma, extremely hot.";

    // The two life properties make life count down and remove the particle when it runs out, so
    // the value from Create is its lifespan.
    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL;

    GammaAbsorption = 10.0f;
    Element::Create = &Element_PLSM::Create;

    // Changes to the FIRE update also affect this element.
    Element::Update = &Element_FIRE::Update;
    Element::Graphics = &Element_PLSM::Graphics;
}

Element MakeElement_PLSM()
{
    return Element_PLSM();
}

int Element_PLSM::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    Element_FIRE::PaletteGraphics(gc->PlasmaPalette, FIRE_ADD | PMODE_ADD | PMODE_GLOW, cpart, pixelMode, colR, colG,
                                  colB, fireA, fireR, fireG, fireB);
    return 0;
}

void Element_PLSM::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    // The random spread keeps particles made together from all vanishing in the same frame.
    part.life = rng.Between(50, 199);
}
