/*
 * Sets up tungsten, which shatters, burns or melts in its own update. Create stores the local air
 * pressure in pavg[1], and Update compares later pressures with it. Oxygen beside hot tungsten, or
 * a temperature above the melting point, leads past the brittleness test to a burst, fire or lava.
 * Graphics derives the glow from the same HighTemperature setting.
 */
#include "sim/elements/Element_TUNG.h"
#include <cmath>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_TUNG::Element_TUNG()
{
    Identifier = "DEFAULT_PT_TUNG";
    Name = "TUNG";
    Colour = 0x505050;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Meltable = 1;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Tungsten. Brittle metal with a very high melting point.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    // No HighTemperatureTransition: tungsten melts in its own update, which reads this threshold.
    HighTemperature = 3695.0f;

    BoilingPoint = 5828.15f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 18.4f;
    BoilingLatentHeat = 480.0f;
    GammaAbsorption = 200.0f;
    Element::Create = &Element_TUNG::Create;
    Element::Update = &Element_TUNG::Update;
    Element::Graphics = &Element_TUNG::Graphics;
}

Element MakeElement_TUNG()
{
    return Element_TUNG();
}

void Element_TUNG::Create(Simulation *sim, int i, int x, int y, int, int)
{
    // Without this starting value the first Update would compare the real pressure with whatever
    // the field held and could shatter new tungsten at once.
    sim->parts[i].pavg[1] = sim->pressure[y / CELL][x / CELL];
}

int Element_TUNG::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Read from the table each time: a script that moves the melting point moves every threshold here.
    const float meltingPoint = sim->elements[PT_TUNG].HighTemperature;
    bool oxygen = false;
    if (self.temp > 2400.0f)
        oxygen = ScanNeighbours(pmap, x, y, 1, [](int r, int, int) { return TYP(r) == PT_O2; });
    bool melting = false;
    // Melting is a chance of 1 in 20 per update, so overheated tungsten lasts a while; with oxygen
    // beside it the reaction below starts without that wait.
    if (self.temp > meltingPoint)
        melting = rng.Chance(1, 20);

    if (!oxygen && !melting)
    {
        // Brittle: a sudden change of the surrounding pressure shatters it.
        self.pavg[0] = self.pavg[1];
        // These two fields move on only in calm updates. After a burst below, the next calm update
        // still compares with the pressure stored before it.
        self.pavg[1] = sim->pressure[y / CELL][x / CELL];
        const float change = self.pavg[1] - self.pavg[0];
        if (change > 5.0f || change < -5.0f)
        {
            if (!sim->ChangePartType(i, x, y, PT_BRMT))
                self.ctype = PT_TUNG;
            return 1;
        }
        return 0;
    }

    // Of the updates that get here, 1 in 50 gives a burst and leaves tungsten in place. The others
    // change it, 1 in 100 of them to fire and the rest to lava that keeps tungsten in ctype.
    if (rng.Chance(1, 50))
    {
        sim->pressure[y / CELL][x / CELL] += 50.0f;
        // With a melting point of 3695 this gives 3895 to 4494.
        if (oxygen)
            self.temp = ClampFloat(meltingPoint + float(rng.Between(200, 799)), 0.0f, 99999.0f);
        self.vx += float(rng.Between(-50, 50));
        self.vy += float(rng.Between(-50, 50));
        return 1;
    }
    // A removed particle's slot is on the free list: nothing more may be written to it.
    if (rng.Chance(1, 100))
    {
        if (!sim->ChangePartType(i, x, y, PT_FIRE))
            self.life = rng.Between(0, 499);
    }
    else if (!sim->ChangePartType(i, x, y, PT_LAVA))
        self.ctype = PT_TUNG;
    return 1;
}

int Element_TUNG::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    const double meltingPoint = double(gc->Sim->elements[PT_TUNG].HighTemperature);
    // The factor is pi / 1500, so a runs from 0 at 1500 below the melting point to pi at the
    // melting point itself.
    const double a = (double(cpart->temp) - (meltingPoint - 1500.0)) * 0.0020943951023931952;
    // Cold (or a NaN temperature): no glow.
    if (!(a > 0.0))
        return 0;
    // Full glow, held above the melting point, where the sine would fall again. It equals the
    // curve's end: at a = pi, s is 2 and 258 * 2 = 516. Halfway, s is 1 and red is 258.
    int r = 516, g = 312, b = 224;
    if (a <= M_PI)
    {
        const double s = std::sin(a - M_PI / 2.0) + 1.0;
        r = int(258.0 * s);
        g = int(156.0 * s);
        b = int(112.0 * s);
    }
    *fireR = r;
    *fireG = g;
    *fireB = b;
    *fireA = 30;
    *colR += r;
    *colG += g;
    *colB += b;
    *pixelMode |= FIRE_ADD;
    return 0;
}
