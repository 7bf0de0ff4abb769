#include "sim/elements/Element_LIFE.h"
#include <mutex>
#include "rendering/Renderer.h"
#include "sim/Simulation.h"
#include "sim/SimulationData.h"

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

void SetColour(int *colR, int *colG, int *colB, int r, int g, int b)
{
    *colR = r;
    *colG = g;
    *colB = b;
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

    Update = nullptr;
    Create = &Element_LIFE::create;
    Element::Graphics = &Element_LIFE::Graphics;
    CopyLifeColours();
}

void Element_LIFE::create(Simulation *sim, int i, int, int, int, int v)
{
    // Variants outside the rule table leave the particle without a rule.
    if (v <= 23 && v >= -1)
    {
        Particle &part = sim->parts[i];
        part.ctype = v;
        part.tmp = sim->lifeRules[(v + 1) * LIFE_RULE_COLUMNS + LIFE_RULE_STATES] - 1;
    }
}

int Element_LIFE::Graphics(Renderer *ren, Particle *cpart, int, int, int *, int *, int *colR, int *colG, int *colB,
                           int *, int *, int *, int *)
{
    const int s = cpart->tmp;
    const unsigned rule = unsigned(cpart->ctype);
    if (rule <= 18)
    {
        const int c = lifeColours[rule];
        SetColour(colR, colG, colB, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        return 0;
    }
    switch (rule)
    {
    case 19: // LOTE
        if (s == 2)
            SetColour(colR, colG, colB, 255, 128, 0);
        else if (s == 1)
            SetColour(colR, colG, colB, 255, 255, 0);
        else
            SetColour(colR, colG, colB, 255, 0, 0);
        break;
    case 20: // FRG2
        if (s == 2)
            SetColour(colR, colG, colB, 0, 100, 50);
        else
            SetColour(colR, colG, colB, 0, 255, 90);
        break;
    case 21: // STAR
    {
        static constexpr int blue[5] = {70, 230, 190, 150, 128};
        SetColour(colR, colG, colB, 0, 0, blue[s >= 1 && s <= 4 ? s : 0]);
        break;
    }
    case 22: // FROG
        if (s == 2)
            SetColour(colR, colG, colB, 0, 100, 0);
        else
            SetColour(colR, colG, colB, 0, 255, 0);
        break;
    case 23: // BRAN
        if (s == 1)
            SetColour(colR, colG, colB, 150, 150, 0);
        else
            SetColour(colR, colG, colB, 255, 255, 0);
        break;
    default:
    {
        // No rule: the element's own colour.
        int c = 0x0CAC00;
        if (ren && ren->Sim && cpart->type > 0 && cpart->type < PT_NUM)
            c = int(ren->Sim->elements[cpart->type].Colour);
        SetColour(colR, colG, colB, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        break;
    }
    }
    return 0;
}
