/*
 * Registers the filter solid with its drawing, creation and wavelength hooks. The mode given at
 * creation is kept in tmp, which InteractWavelengths later switches on, while drawing takes its
 * colour from the same wavelength set that the interaction uses.
 */
#include "sim/elements/Element_FILT.h"
#include "sim/Simulation.h"

Element_FILT::Element_FILT()
{
    Identifier = "DEFAULT_PT_FILT";
    Name = "FILT";
    Colour = 0x000056;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Filter for photons, changes the color.";
    HudShowsWavelengths = true;

    Properties = TYPE_SOLID | PROP_LIFE_DEC | PROP_NOAMBHEAT;

    GammaAbsorption = 30.0f;
    Element::Graphics = &Element_FILT::Graphics;
    Element::Create = &Element_FILT::Create;
    FilterWavelengths = &Element_FILT::InteractWavelengths;
}

Element MakeElement_FILT()
{
    return Element_FILT();
}

int Element_FILT::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    // Alpha follows the remaining life: 4 gives 247, 1 gives 157, and a life outside 1 to 4 gives
    // 127.
    WavelengthColour(Wavelengths(*cpart), *colR, *colG, *colB);
    // A ray crossing the filter lights it up for four frames.
    *colA = cpart->life >= 1 && cpart->life <= 4 ? 127 + 30 * cpart->life : 127;
    *pixelMode = (*pixelMode & ~PMODE) | PMODE_BLEND;
    return 0;
}

void Element_FILT::Create(Simulation *sim, int i, int, int, int, int v)
{
    Particle &part = sim->parts[i];
    // A mode outside 1 to 28 takes the default branch of InteractWavelengths, which returns the
    // filter's own set.
    part.tmp = v;
}
