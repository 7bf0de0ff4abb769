#include "sim/elements/Element_LIFE.h"
#include <mutex>
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/SimulationData.h"
#include "sim/SimulationInternals.h"

namespace
{
// The colours of the 24 rules, copied once from the life-type table for every simulation of the process
// (the game's and a thumbnail worker's); only read after that.
std::once_flag lifeColoursCopied;
int lifeColours[LIFE_TYPE_COUNT];

void CopyLifeColours()
{
    std::call_once(lifeColoursCopied, [] {
        const std::vector<LifeTypeEntry> menu = BuildLifeTypeMenu();
        for (int k = 0; k < LIFE_TYPE_COUNT; k++)
            lifeColours[k] = k < int(menu.size()) ? menu[k].colour : 0;
    });
}
}

Element_LIFE::Element_LIFE()
{
    Identifier = "DEFAULT_PT_LIFE";
    Name = "LIFE";
    Colour = 0x0CAC00;
    MenuVisible = 0;
    MenuSection = SC_LIFE;
    Enabled = 1;

    Advection = 0.0f;
    AirDrag = 0.0f;
    AirLoss = 0.9f;
    Loss = 0.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 100;
    Temperature = 9000.0f;
    HeatConduct = 40;
    Description = "Game Of Life! B3/S23";

    Properties = TYPE_SOLID | PROP_LIFE;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    Element::Update = nullptr;
    Element::Create = &Element_LIFE::Create;
    Element::Graphics = &Element_LIFE::Graphics;
    CopyLifeColours();
}

Element MakeElement_LIFE()
{
    return Element_LIFE();
}

void Element_LIFE::Create(Simulation *sim, int i, int, int, int, int v)
{
    // Variants outside the rule table leave the particle without a rule.
    if (v <= 23 && v >= -1)
    {
        Particle &part = sim->parts[i];
        part.ctype = v;
        part.tmp = sim->Internals().lifeRules[(v + 1) * LIFE_RULE_COLUMNS + LIFE_RULE_STATES] - 1;
    }
}

int Element_LIFE::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // The rules with several states, LOTE, FRG2, STAR, FROG and BRAN: entry s of a row is the colour of
    // state s for s = 1..4, entry 0 that of every other state.
    static constexpr int multiStateColours[5][5] = {
        {0xFF0000, 0xFFFF00, 0xFF8000, 0xFF0000, 0xFF0000},
        {0x00FF5A, 0x00FF5A, 0x006432, 0x00FF5A, 0x00FF5A},
        {0x000046, 0x0000E6, 0x0000BE, 0x000096, 0x000080},
        {0x00FF00, 0x00FF00, 0x006400, 0x00FF00, 0x00FF00},
        {0xFFFF00, 0x969600, 0xFFFF00, 0xFFFF00, 0xFFFF00},
    };
    const unsigned rule = unsigned(cpart->ctype);
    int c;
    if (rule <= 18)
        c = lifeColours[rule];
    else if (rule < unsigned(LIFE_TYPE_COUNT))
    {
        const int s = cpart->tmp;
        c = multiStateColours[rule - 19][s >= 1 && s <= 4 ? s : 0];
    }
    else
    {
        // No rule: the element's own colour.
        c = 0x0CAC00;
        if (gc && gc->Sim && cpart->type > 0 && cpart->type < PT_NUM)
            c = int(gc->Sim->elements[cpart->type].Colour);
    }
    *colR = (c >> 16) & 0xFF;
    *colG = (c >> 8) & 0xFF;
    *colB = c & 0xFF;
    return 0;
}
