/*
 * Turns air pressure into a flag and shows it. Update compares the pressure at the particle with a
 * threshold taken from tmp and stores the result in tmp2, which Graphics reads to choose between
 * the normal look and a blended violet.
 */
#include "sim/elements/Element_INVIS.h"
#include "sim/Simulation.h"

Element_INVIS::Element_INVIS()
{
    Identifier = "DEFAULT_PT_INVIS";
    Name = "INVS";
    Colour = 0x00CCCC;
    MenuVisible = 1;
    MenuSection = SC_SENSOR;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 15;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 164;
    Description = "Invisible to particles while under pressure.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    Element::Update = &Element_INVIS::Update;
    Element::Graphics = &Element_INVIS::Graphics;

    // Whether it lets a particle through depends on the pressure at the move.
    Move.IntoCode = 3;
}

Element MakeElement_INVIS()
{
    return Element_INVIS();
}

int Element_INVIS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    // A tmp of 0 or less falls back to 4. The test is strict and works both ways: with tmp at 10,
    // a pressure of -10.5 sets the flag while exactly 10 clears it.
    const float threshold = float(self.tmp > 0 ? self.tmp : 4);
    const float p = sim->pressure[y / CELL][x / CELL];
    self.tmp2 = (p > threshold || p < -threshold) ? 1 : 0;
    return 0;
}

int Element_INVIS::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *colA, int *colR,
                            int *colG, int *colB, int *, int *, int *, int *)
{
    if (cpart->tmp2)
    {
        *pixelMode = PMODE_BLEND;
        *colA = 100;
        *colR = 15;
        *colG = 0;
        *colB = 150;
    }
    return 0;
}
