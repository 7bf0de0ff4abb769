/*
 * Sets up a short-lived energy particle that sets the gravity of the cell it is in. Create gives
 * it a lifetime and a direction, the life flags remove it when time runs out, and Update turns its
 * tmp into a mass on each run.
 */
#include "sim/elements/Element_GRVT.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_GRVT::Element_GRVT()
{
    Identifier = "DEFAULT_PT_GRVT";
    Name = "GRVT";
    Colour = 0x00EE76;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 1;
    Weight = -1;
    Temperature = 295.15f;
    HeatConduct = 61;

    Description = "Gravitons. Create Newtonian Gravity.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Element::Create = &Element_GRVT::Create;

    Element::Update = &Element_GRVT::Update;
    Element::Graphics = &Element_GRVT::Graphics;

    // Gravity passes through nearly everything; a few materials and the portals still stop it.
    Move.IntoAllCode = 2;
    Move.IntoAllExcept = {PT_VOID, PT_DMND, PT_INSL, PT_PVOD, PT_PRTI, PT_PRTO, PT_VIBR, PT_BVBR};
}

Element MakeElement_GRVT()
{
    return Element_GRVT();
}

void Element_GRVT::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    // Speed is fixed at 2; only the heading varies, in whole degrees.
    int a = rng.Between(0, 359);
    part.life = rng.Between(250, 449);
    SetPolarVelocity(part, 2.0f, a);
}

int Element_GRVT::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &p = parts[i];
    float mass;
    // tmp is held to -100..100 and the limit is written back to the particle. At 0.2 per unit, 50
    // gives 10 and -99 gives -19.8, so the formula meets both limits without a jump.
    if (p.tmp >= 100)
    {
        p.tmp = 100;
        mass = 20.0f;
    }
    else if (p.tmp < -99)
    {
        p.tmp = -100;
        mass = -20.0f;
    }
    else
        mass = float(p.tmp) * 0.2f;
    // Assigned, not added: the graviton updated last in a cell decides its mass.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] = mass;
    return 0;
}

int Element_GRVT::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 5;
    *fireR = 0;
    *fireG = 250;
    *fireB = 170;
    *pixelMode |= FIRE_BLEND;
    // Nothing here depends on the particle or the frame, unlike the drawing functions that return
    // 0.
    return 1;
}
