#include "sim/elements/Element_AMTR.h"

Element_AMTR::Element_AMTR()
{
    Identifier = "DEFAULT_PT_AMTR";
    Name = "AMTR";
    Colour = 0x808080;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.7f;
    AirDrag = 0.02f;
    AirLoss = 0.96f;
    Loss = 0.8f;
    Gravity = 0.5f;
    Diffusion = 1.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 70;

    Description = "Anti-Matter, destroys a majority of particles.";

    Properties = TYPE_GAS;

    GammaAbsorption = 50.0f;
}
