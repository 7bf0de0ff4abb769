/*
 * Sets up FRME as a table of constants plus a drawing hook, with no Update of its own. The one
 * piece of particle state read here is tmp, which Graphics turns into a lighter shade.
 */
#include "sim/elements/Element_FRME.h"

Element_FRME::Element_FRME()
{
    Identifier = "DEFAULT_PT_FRME";
    Name = "FRME";
    Colour = 0x999988;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Frame, can be used with pistons to push many particles.";

    Properties = TYPE_SOLID | PROP_GAMMAPASS;

    Element::Graphics = &Element_FRME::Graphics;
}

Element MakeElement_FRME()
{
    return Element_FRME();
}

// A frame that leaves what it touches behind when it retracts (non-zero tmp) is drawn lighter.
int Element_FRME::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // All three channels rise alike, so a base of 0x999988 becomes 183, 183, 166.
    if (cpart->tmp)
    {
        *colR += 30;
        *colG += 30;
        *colB += 30;
    }
    return 0;
}
