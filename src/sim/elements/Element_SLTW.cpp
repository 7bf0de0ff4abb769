#include "sim/elements/Element_SLTW.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"
#include "sim/elements/WaterFamily.h"

Element_SLTW::Element_SLTW()
{
    Identifier = "DEFAULT_PT_SLTW";
    Name = "SLTW";
    Colour = 0x4050F0;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.5f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 35;
    Temperature = 295.15f;
    HeatConduct = 75;
    Description = "Saltwater, conducts electricity, difficult to freeze.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 252.05f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 383.0f;
    HighTemperatureTransition = ST;  // steam, or salt by the salt content in tmp

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 4.2f;
    HeatTransferScale = 0.238095f;
    GammaAbsorption = 15.0f;
    Create = &Element_SLTW::create;
    Update = &Element_SLTW::update;
}

void Element_SLTW::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = 0x1FFFFFFF;
}

int Element_SLTW::update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    using namespace WaterFamily;
    RandomGenerator &rng = RandomSource();
    Particle &self = parts[i];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = pmap[y + dy][x + dx];
            if (!r)
                continue;
            const int rt = TYP(r), n = ID(r);
            switch (rt)
            {
            case PT_WATR:
                if (rng.Chance(1, 100))
                    ShareSalt(self, parts[n]);
                break;
            case PT_SALT:
                if (rng.Chance(1, 1000))
                {
                    const int salt = Dissolved(self.tmp);
                    self.tmp = salt;
                    if (!sim->ChangePartType(n, x + dx, y + dy, PT_WATR))
                        parts[n].tmp = salt;
                }
                break;
            case PT_DSTW:
                if (rng.Chance(1, 50))
                    ShareSalt(self, parts[n]);
                break;
            case PT_PLNT:
                if (rng.Chance(1, 40))
                    sim->KillPart(n);
                break;
            case PT_FIRE:
                if (parts[n].ctype != PT_WATR)
                {
                    sim->KillPart(n);
                    if (rng.Chance(1, 30))
                    {
                        sim->KillPart(i);
                        return 1;
                    }
                }
                break;
            case PT_RBDM:
            case PT_LRBD:
                if (WarmEnoughToIgnite(sim, self) && rng.Chance(1, 100))
                {
                    if (sim->ChangePartType(i, x, y, PT_FIRE))
                        return 1;
                    self.life = 4;
                    self.ctype = PT_WATR;
                }
                break;
            default:
                break;
            }
        }
    if (self.tmp <= SaltWaterAbove)
        SetTypeInPlace(sim, self, PT_WATR);
    return 0;
}
