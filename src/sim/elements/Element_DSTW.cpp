#include "sim/elements/Element_DSTW.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"
#include "sim/elements/WaterFamily.h"

Element_DSTW::Element_DSTW()
{
    Identifier = "DEFAULT_PT_DSTW";
    Name = "DSTW";
    Colour = 0x1020C0;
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
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 10;
    Description = "Distilled water, does not conduct electricity.";

    Properties = TYPE_LIQUID | PROP_NEUTPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 273.15f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 373.0f;
    HighTemperatureTransition = ST;  // steam, or salt by the salt content in tmp

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 4.2f;
    GammaAbsorption = 15.0f;

    Update = &Element_DSTW::update;
}

int Element_DSTW::update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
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
            case PT_FIRE:
                sim->KillPart(n);
                if (rng.Chance(1, 30))
                {
                    sim->KillPart(i);
                    return 1;
                }
                break;
            case PT_SALT:
                if (rng.Chance(1, 50))
                {
                    const int salt = Dissolved(self.tmp);
                    self.tmp = salt;
                    if (!sim->ChangePartType(n, x + dx, y + dy, PT_WATR))
                        parts[n].tmp = salt;
                }
                break;
            case PT_SLTW:
                if (rng.Chance(1, 50))
                    ShareSalt(self, parts[n]);
                break;
            case PT_RBDM:
            case PT_LRBD:
                // Pure water reacts even when cold.
                if ((sim->legacyHeat || self.temp > 12.0f) && rng.Chance(1, 100))
                {
                    if (sim->ChangePartType(i, x, y, PT_FIRE))
                        return 1;
                    self.life = 4;
                }
                break;
            default:
                break;
            }
        }
    if (self.tmp > DistilledAtOrBelow)
        SetTypeInPlace(sim, self, PT_WATR);
    return 0;
}
