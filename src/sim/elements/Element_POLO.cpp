/*
 * Defines a radioactive powder that gives off a limited number of neutrons, heats up as it does so
 * and turns into plutonium after absorbing enough protons. Update keeps its state in the particle:
 * tmp counts emissions, life is the pause between them and tmp2 counts protons.
 */
#include "sim/elements/Element_POLO.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_POLO::Element_POLO()
{
    Identifier = "DEFAULT_PT_POLO";
    Name = "POLO";
    Colour = 0x506030;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.95f;
    Gravity = 0.4f;
    Falldown = 1;
    Meltable = 1;
    Hardness = 0;
    PhotonReflectWavelengths = 0x0FF200;
    Weight = 90;
    Temperature = 388.15f;
    HeatConduct = 251;

    Description = "Polonium, highly radioactive. Decays into NEUT and heats up.";

    Properties = TYPE_PART | PROP_NEUTPASS | PROP_DEADLY | PROP_RADIOACTIVE | PROP_LIFE_DEC;

    HighTemperature = 526.95f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 1200.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    GammaAbsorption = 120.0f;

    Element::Update = &Element_POLO::Update;
    Element::Graphics = &Element_POLO::Graphics;
}

Element MakeElement_POLO()
{
    return Element_POLO();
}

int Element_POLO::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &p = parts[i];
    // Read before any neutron is made, so one created in this update cannot act as its own
    // trigger.
    const int e = sim->photons[y][x];
    Particle *r = e ? &parts[ID(e)] : nullptr;

    // Each emission adds 1 to tmp, so a particle starting at 0 stops after five.
    if (p.tmp <= 4 && p.life == 0)
    {
        // Spontaneous emission happens only once.
        if (rng.Chance(1, 10000) && p.tmp == 0)
        {
            const int n = sim->CreatePart(-3, x, y, PT_NEUT);
            if (n >= 0)
            {
                p.life = 15;
                p.tmp++;
                // This is the mean of the two temperatures plus 300: two values of 300 give 600.
                p.temp = (600.0f + p.temp + parts[n].temp) * 0.5f;
                parts[n].temp = p.temp;
            }
        }
        if (r && rng.Chance(1, 100))
        {
            const int n = sim->CreatePart(-3, x, y, PT_NEUT);
            if (n >= 0)
            {
                p.life = 15;
                p.tmp++;
                // The other particle counts double: with both at 400 the result is (600 + 400 +
                // 800) / 3 = 600.
                const float v = (600.0f + p.temp + 2.0f * r->temp) * 0.33333334f;
                p.temp = v;
                r->temp = v;
                parts[n].temp = v;
                // The induced neutron flies on the way the particle that caused it did.
                parts[n].vx = r->vx;
                parts[n].vy = r->vy;
            }
        }
    }
    // The test comes before the count below, so the tenth proton takes effect in the next update.
    if (p.tmp2 > 9)
    {
        sim->ChangePartType(i, x, y, PT_PLUT);
        p.temp = (p.temp + 600.0f) * 0.5f;
        return 1;
    }
    if (r && r->type == PT_PROT)
    {
        p.tmp2++;
        sim->KillPart(ID(e));
    }
    // Cooled material warms itself again by 0.2 per update; from 300 K that takes about 441
    // updates.
    if (p.temp < 388.15f)
        p.temp += 0.2f;
    return 0;
}

int Element_POLO::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    if (cpart->tmp > 4)
    {
        // Spent: no emission left.
        *colR = *colG = *colB = 112;
        return 0;
    }
    *pixelMode |= PMODE_GLOW;
    return 0;
}
