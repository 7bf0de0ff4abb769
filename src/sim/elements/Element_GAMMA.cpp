/*
 * Energy particle that flies off at a random angle and may be absorbed by the material it is
 * passing through. Create sets its heading, lifetime and temperature; Update looks up what lies at
 * its own position and draws against that element's GammaAbsorption. An absorbed ray hands its
 * temperature to the material and is killed.
 */
#include "sim/elements/Element_GAMMA.h"
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_GAMMA::Element_GAMMA()
{
    Identifier = "DEFAULT_PT_GAMMA";
    Name = "GAMA";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 273.15f;
    HeatConduct = 0;

    Description = "Gamma rays, high penetration power.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Element::Create = &Element_GAMMA::Create;

    Element::Update = &Element_GAMMA::Update;
    Element::Graphics = &Element_GAMMA::Graphics;

    // Gamma rays pass what neutrons pass and what is open to them alone.
    Move.PassesProperties = PROP_NEUTPASS | PROP_GAMMAPASS;
    Move.Overrides = {{PT_GOLD, 2}, {PT_CNCT, 2}};
}

Element MakeElement_GAMMA()
{
    return Element_GAMMA();
}

void Element_GAMMA::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    int a = rng.Between(0, 359);
    part.life = rng.Between(480, 959);
    // The speed is 4 for every ray; only the angle, 0 to 359, varies.
    SetPolarVelocity(part, 4.0f, a);
    part.temp = 473.15f;
}

int Element_GAMMA::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    const int r = pmap[y][x];
    if (!r)
        return 0;
    const int t = TYP(r), s = ID(r);
    const int k = parts[s].ctype;
    // Materials in another state absorb as the element they are made of.
    const bool stateForm = t == PT_LAVA || t == PT_LIQUID || t == PT_GASEOUS || t == PT_SOLID || t == PT_PLSM ||
                           t == PT_BRMT;
    // The range check must come before elements[k] is read, as ctype can hold any number. Lava
    // with ctype GLAS absorbs as GLAS; a ctype that names no enabled element falls back to the
    // particle's own type.
    const int absorber = (stateForm && k >= 0 && k < PT_NUM && sim->elements[k].Enabled) ? k : t;
    // Cut to a whole number, so an absorption below 1 lets every ray through.
    const int a = TruncateToInt(sim->elements[absorber].GammaAbsorption);
    if (a <= 0)
        return 0;
    // The chance is per update spent in the material: 30 gives 30 in 400, or 7.5%.
    if (sim->rng.Chance(a, 400))
    {
        // The ray's temp is added whole, not averaged, so a fresh ray heats its absorber by
        // 473.15.
        parts[s].temp += parts[i].temp;
        sim->KillPart(i);
    }
    return 0;
}

int Element_GAMMA::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *colA, int *colR,
                            int *colG, int *colB, int *, int *, int *, int *)
{
    *pixelMode = PMODE_ADD;
    *colA = 128;
    *colR = *colG = *colB = 255;
    return 1;
}
